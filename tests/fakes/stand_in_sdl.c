/* Stand-ins for SDL's library, named as the real one (libSDL2-2.0.so.0), with just the
 * audio calls the sound player binds. Loaded by a test before the player looks for SDL,
 * the stand-in is the SDL the player finds.
 *
 * Built twice. By default every device opens, and a thread of its own takes a buffer from
 * the callback every 10 ms while it is unpaused, as a sound server would; any number may be
 * open at once, and standInOpenDevices() counts them. Built with STALLED, opening a device
 * waits for ever, as SDL does on a sound server that has stopped answering. */
#include <SDL.h>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#define MAX_DEVICES 64

typedef struct {
  int open;
  int playing, closing; /* read by the device's thread: atomic */
  SDL_AudioSpec spec;
  pthread_t thread;
} Device;

static Device devices[MAX_DEVICES];
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static int bytesPerSample(SDL_AudioFormat format) { return SDL_AUDIO_BITSIZE(format) / 8; }

static void* takeBuffers(void* argument) {
  Device* device = argument;
  const int length =
      device->spec.samples * device->spec.channels * bytesPerSample(device->spec.format);
  Uint8* buffer = malloc((size_t)length);
  while (!__atomic_load_n(&device->closing, __ATOMIC_ACQUIRE)) {
    if (__atomic_load_n(&device->playing, __ATOMIC_ACQUIRE) && buffer != NULL)
      device->spec.callback(device->spec.userdata, buffer, length);
    usleep(10000);
  }
  free(buffer);
  return NULL;
}

int SDL_InitSubSystem(Uint32 flags) {
  (void)flags;
  return 0;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
  (void)device, (void)iscapture, (void)allowed_changes;
#ifdef STALLED
  (void)desired, (void)obtained;
  for (;;) pause();
#else
  pthread_mutex_lock(&lock);
  for (int i = 0; i < MAX_DEVICES; ++i) {
    Device* opened = &devices[i];
    if (opened->open) continue;
    opened->open = 1;
    opened->playing = 0;
    opened->closing = 0;
    opened->spec = *desired;
    opened->spec.silence = desired->format == AUDIO_U8 ? 0x80 : 0;
    *obtained = opened->spec;
    pthread_create(&opened->thread, NULL, takeBuffers, opened);
    pthread_mutex_unlock(&lock);
    return (SDL_AudioDeviceID)(i + 1);
  }
  pthread_mutex_unlock(&lock);
  return 0;
#endif
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
  if (dev >= 1 && dev <= MAX_DEVICES)
    __atomic_store_n(&devices[dev - 1].playing, !pause_on, __ATOMIC_RELEASE);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
  if (dev < 1 || dev > MAX_DEVICES) return;
  Device* closed = &devices[dev - 1];
  __atomic_store_n(&closed->closing, 1, __ATOMIC_RELEASE);
  pthread_join(closed->thread, NULL);
  pthread_mutex_lock(&lock);
  closed->open = 0;
  pthread_mutex_unlock(&lock);
}

int standInOpenDevices(void) {
  pthread_mutex_lock(&lock);
  int count = 0;
  for (int i = 0; i < MAX_DEVICES; ++i) count += devices[i].open;
  pthread_mutex_unlock(&lock);
  return count;
}
