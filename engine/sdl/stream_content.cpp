/*
 * Opens a zip archive through an SDL stream by giving libzip a callback in place of a file.
 * OpenStreamContent opens the stream, pairs it with its size and error state, and hands the
 * resulting source to Content::OpenArchive. From then on libzip drives StreamCallback with one
 * command at a time, and the stream's own position is the only record of where reading stands.
 */
#include "engine/sdl/stream_content.h"

#include <SDL.h>
#include <zip.h>

#include <memory>

namespace engine::sdl {

namespace {

// A libzip source over one SDL stream, which libzip reads and seeks as it would a file.
struct Stream {
  SDL_RWops* rw = nullptr;
  Sint64 size = 0;
  zip_error_t error;
};

zip_int64_t StreamCallback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* s = static_cast<Stream*>(user);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Reopening starts from the beginning again, so closing leaves the stream open and only
      // ZIP_SOURCE_FREE ends it.
      return SDL_RWseek(s->rw, 0, RW_SEEK_SET) < 0 ? -1 : 0;
    case ZIP_SOURCE_READ: {
      size_t got = SDL_RWread(s->rw, data, 1, static_cast<size_t>(length));
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = static_cast<zip_uint64_t>(s->size);
      // libzip trusts only the fields flagged as valid, and the size is the one known here.
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_SEEK: {
      // Turns an offset from the start, the position or the end into an absolute one within the
      // stream: with 1000 bytes, -22 from the end gives 978.
      zip_int64_t to = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(SDL_RWtell(s->rw)),
                                                      static_cast<zip_uint64_t>(s->size), data, length, &s->error);
      if (to < 0) return -1;
      return SDL_RWseek(s->rw, to, RW_SEEK_SET) < 0 ? -1 : 0;
    }
    case ZIP_SOURCE_TELL:
      return SDL_RWtell(s->rw);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      SDL_RWclose(s->rw);
      zip_error_fini(&s->error);
      std::unique_ptr<Stream>{s};  // libzip is done with it
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                            ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

std::shared_ptr<const Content> OpenStreamContent(const std::string& name, std::string* error) {
  SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
  if (!rw) {
    if (error) *error = name + ": cannot be opened: " + SDL_GetError();
    return nullptr;
  }
  // Owned by libzip's source from here on, and freed by its ZIP_SOURCE_FREE.
  auto* stream = std::make_unique<Stream>(Stream{rw, SDL_RWsize(rw), {}}).release();
  zip_error_init(&stream->error);
  zip_error_t e;
  zip_error_init(&e);
  zip_source_t* source = zip_source_function_create(StreamCallback, stream, &e);
  zip_error_fini(&e);
  if (!source) {
    // No source exists to send the free command, so the same cleanup is run by hand.
    StreamCallback(stream, nullptr, 0, ZIP_SOURCE_FREE);
    if (error) *error = name + ": cannot be read as a zip archive";
    return nullptr;
  }
  return Content::OpenArchive(name, source, error);
}

}  // namespace engine::sdl
