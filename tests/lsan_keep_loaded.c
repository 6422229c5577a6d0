// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the sanitized test run only. Mesa unloads its driver at eglTerminate and Qt
 * its plugins at exit, both before the leak check: the blocks their globals held then count as
 * leaks from an "unknown module" that no suppression can name. Keeping every library loaded
 * keeps those blocks reachable and names the library of any real leak in them. */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
