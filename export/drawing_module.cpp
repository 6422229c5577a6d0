// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writer_modules.h"

// Hands the SVG and PDF drawing functions to the writer-module macro.
WINGLOFT_WRITER_MODULE(exporter::DrawingWriters, &exporter::WriteSvgDrawing,
                       &exporter::WritePdfDrawing)
