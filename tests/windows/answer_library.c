/* A library of the tests' own, put beside the test programs, for binding by name. */
__declspec(dllexport) int tibboAnswer(void) { return 42; }
__declspec(dllexport) int tibboNumber(void) { return 54; }
