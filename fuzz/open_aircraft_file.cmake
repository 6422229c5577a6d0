# SPDX-License-Identifier: GPL-3.0-or-later
# Opening an aircraft file in the running program (headless, recording device); included from
# fuzz/CMakeLists.txt (seed corpus: corpus/open_aircraft_file/).
wingloft_add_fuzzer(open_aircraft_file_fuzz SOURCES open_aircraft_file_fuzz.cpp
                    LIBS wingloft_app wingloft_platform_headless wingloft_graphics_recording)
target_compile_definitions(open_aircraft_file_fuzz PRIVATE
                           WINGLOFT_DATA_DIR="${CMAKE_BINARY_DIR}/data")
