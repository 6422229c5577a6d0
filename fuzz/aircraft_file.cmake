# SPDX-License-Identifier: GPL-3.0-or-later
# The aircraft file reader's fuzzer; included from fuzz/CMakeLists.txt (seed corpus:
# corpus/aircraft_file/).
wingloft_add_fuzzer(aircraft_file_fuzz SOURCES aircraft_file_fuzz.cpp LIBS wingloft_aircraft)
