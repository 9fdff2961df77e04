/* Stands in for skin/'s engine until it is built here: the engine's two functions, which
   change nothing. */
__attribute__((visibility("default"))) int SkinH_AttachRes(const unsigned char* bytes, int length,
                                                           const char* password, int hue,
                                                           int saturation, int brightness) {
  (void)bytes, (void)length, (void)password, (void)hue, (void)saturation, (void)brightness;
  return 0;
}

__attribute__((visibility("default"))) int SkinH_SetAero(int on) {
  (void)on;
  return 0;
}
