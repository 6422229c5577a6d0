# SPDX-License-Identifier: GPL-3.0-or-later
# The X-text reader's fuzzer; included from fuzz/CMakeLists.txt (seed corpus: corpus/x_reader/).
wingloft_add_fuzzer(x_reader_fuzz SOURCES x_reader_fuzz.cpp LIBS wingloft_aircraft)
