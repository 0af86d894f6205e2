#pragma once

// What the processor offers and the operating system saves across thread switches, asked of
// CPUID and XGETBV: an instruction set counts only where both hold.
bool ProcessorRunsAvx2();
// AVX-512 F, DQ, BW and VL, the parts the AVX-512 kernel uses.
bool ProcessorRunsAvx512();
