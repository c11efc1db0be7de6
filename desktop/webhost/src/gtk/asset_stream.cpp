/*
 * Wraps the Brotli reader in a GInputStream subclass, so GIO callers get expanded bytes as they
 * ask for them. brotli_input_stream makes the object and gives it a reader, read_fn pulls from
 * that reader, and finalize deletes it with the last reference.
 */
#include "gtk/asset_stream.hpp"

#include "core/brotli_decode.hpp"

namespace {

// The parent instance must stay the first member: GObject casts between the two pointer types.
struct WebhostBrotliStream {
  GInputStream parent;
  webhost::core::BrotliReader* reader;
};

struct WebhostBrotliStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(WebhostBrotliStream, webhost_brotli_stream, G_TYPE_INPUT_STREAM)

gssize read_fn(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = reinterpret_cast<WebhostBrotliStream*>(stream);
  try {
    auto n = self->reader->read(std::span(static_cast<std::uint8_t*>(buffer), count));
    if (n) return static_cast<gssize>(*n);
  } catch (...) {
    // falls through to the read error
  }
  // An empty result and an exception both end here, since no C++ exception may pass into GIO's C
  // frames.
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "corrupt embedded asset");
  return -1;
}

// Closing frees nothing; the reader stays until finalize.
gboolean close_fn(GInputStream*, GCancellable*, GError**) { return TRUE; }

void finalize(GObject* object) {
  delete reinterpret_cast<WebhostBrotliStream*>(object)->reader;
  G_OBJECT_CLASS(webhost_brotli_stream_parent_class)->finalize(object);
}

void webhost_brotli_stream_class_init(WebhostBrotliStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = finalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = read_fn;
  G_INPUT_STREAM_CLASS(klass)->close_fn = close_fn;
}

void webhost_brotli_stream_init(WebhostBrotliStream* self) { self->reader = nullptr; }

}  // namespace

namespace webhost::gtk {

GInputStream* brotli_input_stream(std::span<const std::uint8_t> stream) {
  auto* self = static_cast<WebhostBrotliStream*>(g_object_new(webhost_brotli_stream_get_type(), nullptr));
  self->reader = new core::BrotliReader(stream);
  return G_INPUT_STREAM(self);
}

}  // namespace webhost::gtk
