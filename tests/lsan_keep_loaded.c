/* Preloaded into the sanitized test run only. Mesa unloads its driver at eglTerminate and Qt
 * its plugins at exit, both before the leak check, which then reports their blocks from an
 * "unknown module" that no suppression can name. Keeping every library loaded lets
 * tests/lsan.supp suppress them by library. */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
