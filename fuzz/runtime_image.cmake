# SPDX-License-Identifier: GPL-3.0-or-later
# The run-time image files ("bkgimg.bmp", "required*.bmp") read from disk as the program reads
# them; included from fuzz/CMakeLists.txt (seed corpus: corpus/runtime_image/).
wingloft_add_fuzzer(runtime_image_fuzz SOURCES runtime_image_fuzz.cpp
                    LIBS wingloft_graphics_recording)
