/*
 * Serves PNG bytes held in memory to GIO under a URI scheme of its own. servePictureFiles
 * registers fileForUri with the default VFS once, so every URI of the scheme becomes a PictureFile
 * that holds only its URI, and reading one looks the bytes up in the one global Served set.
 * replaceServedPictures swaps in a new set and raises the generation; lookUp answers only URLs
 * with the current generation's prefix, so a style sheet written with nextPictureUrlPrefix before
 * the swap resolves after it, while an older set's URLs fail as not found.
 */
#include "skin/picture_files.h"

#include <gio/gio.h>

#include <cstring>

namespace tibbo::skin {
namespace {

constexpr const char* scheme = "tibbo-skin";

// The set being served; generation starts at 0, so the first set swapped in is served under 1.
struct Served {
  unsigned generation = 0;
  std::map<std::string, GBytes*> pictures;
};
Served served;

std::string prefixOf(unsigned generation) {
  return std::string(scheme) + ":///" + std::to_string(generation) + "/";
}

// The bytes a URL names, or null: only the current set's pictures are served.
GBytes* lookUp(const char* uri) {
  const std::string prefix = prefixOf(served.generation);
  if (std::strncmp(uri, prefix.c_str(), prefix.size()) != 0) return nullptr;
  // What follows the prefix is the picture's name as the map holds it; an unknown name under the
  // current prefix gives null.
  const auto found = served.pictures.find(uri + prefix.size());
  return found == served.pictures.end() ? nullptr : found->second;
}

// A GFile for one URL of the scheme: what GTK asks of an image's file, and reading it.
struct PictureFile {
  GObject parent;
  char* uri;
};
struct PictureFileClass {
  GObjectClass parent;
};

void pictureFileInterface(GFileIface* iface);
G_DEFINE_TYPE_WITH_CODE(PictureFile, picture_file, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_FILE, pictureFileInterface))

void picture_file_init(PictureFile* file) { file->uri = nullptr; }
void pictureFileFinalize(GObject* object) {
  g_free(reinterpret_cast<PictureFile*>(object)->uri);
  G_OBJECT_CLASS(picture_file_parent_class)->finalize(object);
}
void picture_file_class_init(PictureFileClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = pictureFileFinalize;
}

GFile* newPictureFile(const char* uri) {
  // The URI is copied, so the caller's string may go at once; finalize frees the copy.
  auto* file = static_cast<PictureFile*>(g_object_new(picture_file_get_type(), nullptr));
  file->uri = g_strdup(uri);
  return G_FILE(file);
}
const char* uriOf(GFile* file) { return reinterpret_cast<PictureFile*>(file)->uri; }

// A dup is a new object with the same URI; hash and equal look only at URIs, so two objects for
// one URL count as the same file.
GFile* dup(GFile* file) { return newPictureFile(uriOf(file)); }
guint hash(GFile* file) { return g_str_hash(uriOf(file)); }
gboolean equal(GFile* a, GFile* b) { return std::strcmp(uriOf(a), uriOf(b)) == 0; }
gboolean isNative(GFile*) { return FALSE; }
// The scheme is compared without regard to ASCII case.
gboolean hasUriScheme(GFile*, const char* name) { return g_ascii_strcasecmp(name, scheme) == 0; }
char* getUriScheme(GFile*) { return g_strdup(scheme); }
char* getBasename(GFile* file) { return g_path_get_basename(uriOf(file)); }
// No local path and no parent: these files exist only as URLs.
char* getPath(GFile*) { return nullptr; }
char* getUri(GFile* file) { return g_strdup(uriOf(file)); }
char* getParseName(GFile* file) { return g_strdup(uriOf(file)); }
GFile* getParent(GFile*) { return nullptr; }
// The bytes are looked up at each read, so a file made for an older generation's URL fails once
// its set has been replaced.
GFileInputStream* readFile(GFile* file, GCancellable*, GError** error) {
  GBytes* bytes = lookUp(uriOf(file));
  if (bytes == nullptr) {
    g_set_error(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is no picture of the skin",
                uriOf(file));
    return nullptr;
  }
  // GIO wants a file input stream; a memory stream is what we have. GTK and GdkPixbuf only
  // ever read it as a plain input stream.
  return reinterpret_cast<GFileInputStream*>(g_memory_input_stream_new_from_bytes(bytes));
}

void pictureFileInterface(GFileIface* iface) {
  iface->dup = dup;
  iface->hash = hash;
  iface->equal = equal;
  iface->is_native = isNative;
  iface->has_uri_scheme = hasUriScheme;
  iface->get_uri_scheme = getUriScheme;
  iface->get_basename = getBasename;
  iface->get_path = getPath;
  iface->get_uri = getUri;
  iface->get_parse_name = getParseName;
  iface->get_parent = getParent;
  iface->read_fn = readFile;
}

GFile* fileForUri(GVfs*, const char* uri, gpointer) { return newPictureFile(uri); }

}  // namespace

bool servePictureFiles() {
  // The static is initialised once per process, so later calls return the first registration's
  // result without registering again.
  static const bool registered = g_vfs_register_uri_scheme(
      g_vfs_get_default(), scheme, fileForUri, nullptr, nullptr, nullptr, nullptr, nullptr);
  return registered;
}

void replaceServedPictures(std::map<std::string, GBytes*> pictures) {
  // The old set's references are dropped before the new map is taken over, one reference per
  // entry.
  for (auto& [name, bytes] : served.pictures) g_bytes_unref(bytes);
  served.pictures = std::move(pictures);
  ++served.generation;
}

// The prefix the next replaceServedPictures will serve; it names nothing until that swap is made.
std::string nextPictureUrlPrefix() { return prefixOf(served.generation + 1); }

}  // namespace tibbo::skin
