#pragma once
// Where reports go: the Output window, the printer, or a PDF file of their
// own.  The numbers are the ones the report settings and the command line use.
enum class TDestination : int { Screen = 0, Printer = 1, PDF = 2 };
