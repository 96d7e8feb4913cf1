#pragma once

// The per-test leak check of the test main: memory logging starts before each
// test, and a test that leaves logged allocations behind fails with the leak
// report. A test that leaks on purpose (or keeps a lazily made object alive
// across tests) calls LeakCheckSkip() anywhere in its body.

void LeakCheckSkip();

// Runs the check now: the number of logged allocations still live since the
// test started (they are printed and the log is emptied). For tests of the
// check itself.
int LeakCheckRun();
