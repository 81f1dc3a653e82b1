#pragma once

// Writes the usage text to standard output and ends the program with exit code 0.
[[noreturn]] void print_usage();
