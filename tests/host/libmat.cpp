// libmat: the module links it, as the host expects, and calls nothing in it.
// The library exists so that the module's dependency on it is met.
