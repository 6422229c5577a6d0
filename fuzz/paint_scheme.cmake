# SPDX-License-Identifier: GPL-3.0-or-later
# The paint scheme reader's fuzzer; included from fuzz/CMakeLists.txt (seed corpus:
# corpus/paint_scheme/).
wingloft_add_fuzzer(paint_scheme_fuzz SOURCES paint_scheme_fuzz.cpp LIBS wingloft_aircraft)
