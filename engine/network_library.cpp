/*
 * Fills a table of libcurl function pointers the first time it is asked for and hands the same
 * table to each later caller. Get() and Problem() share one function-local object whose
 * constructor loads the library and runs curl's global set-up, so whichever comes first does the
 * work. Load() has two bodies chosen at build time: one takes the addresses of linked functions,
 * the other looks each name up in a shared library. The file name is read at that first load, so a
 * change has to come before it.
 */
#include "engine/network_library.h"

#include <string>
#include <type_traits>
#include <utility>

#ifndef KAVEL_CURL_LINKED
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// Returned by reference, so SetFileName() assigns to the very string that FileName() copies. No
// lock guards it.
std::string& FileToLoad() {
#ifdef KAVEL_CURL_LINKED
  static std::string file;
#else
  static std::string file = "libcurl.so.4";
#endif
  return file;
}

// The library as loaded by Get(): set up once, cleaned up when the program ends.
struct Loaded {
  bool ok = false;
  NetworkLibrary calls{};
  std::string problem;
  Loaded() {
    ok = NetworkLibrary::Load(NetworkLibrary::FileName().c_str(), calls, &problem);
    // `ok` is tested first: after a failed load the table holds null pointers, and global_init is
    // one of them.
    if (ok && calls.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      ok = false;
      problem = "the network library could not start";
    }
  }
  ~Loaded() {
    // Pairs with a successful global_init; without one there is nothing to undo.
    if (ok) calls.global_cleanup();
  }
};

Loaded& TheLibrary() {
  static Loaded loaded;  // loaded by the first caller; others wait for it
  return loaded;
}

}  // namespace

std::string NetworkLibrary::FileName() { return FileToLoad(); }
void NetworkLibrary::SetFileName(std::string file) { FileToLoad() = std::move(file); }

#ifdef KAVEL_CURL_LINKED

bool NetworkLibrary::Load(const char*, NetworkLibrary& out, std::string*) {
  out = NetworkLibrary{&curl_easy_init,       &curl_easy_setopt,          &curl_easy_getinfo,   &curl_easy_perform,
                       &curl_easy_cleanup,    &curl_easy_strerror,        &curl_easy_escape,    &curl_free,
                       &curl_multi_init,      &curl_multi_add_handle,     &curl_multi_remove_handle,
                       &curl_multi_perform,   &curl_multi_poll,           &curl_multi_wakeup,   &curl_multi_info_read,
                       &curl_multi_cleanup,   &curl_global_init,          &curl_global_cleanup};
  return true;
}

#else

bool NetworkLibrary::Load(const char* file, NetworkLibrary& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "the network library " + std::string(file) + " cannot be loaded: " + why;
    return false;
  };
  // Kept loaded to the end: its clean-up runs at exit, and calls of it may be running until then.
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror() clears its message as it returns it, so it is called once and kept.
    const char* why = dlerror();
    return fail(why ? why : "not found");
  }
  bool complete = true;
  std::string absent;
  // `call` is a reference to the table's member, so the cast takes its type from there. A missing
  // name does not end the search; `absent` ends up holding the last one missed.
  auto find = [&](auto& call, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
      complete = false;
      absent = name;
      return;
    }
    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(symbol);
  };
  // Filled locally first, so `out` stays untouched when a name is missing.
  NetworkLibrary calls{};
  find(calls.easy_init, "curl_easy_init");
  find(calls.easy_setopt, "curl_easy_setopt");
  find(calls.easy_getinfo, "curl_easy_getinfo");
  find(calls.easy_perform, "curl_easy_perform");
  find(calls.easy_cleanup, "curl_easy_cleanup");
  find(calls.easy_strerror, "curl_easy_strerror");
  find(calls.easy_escape, "curl_easy_escape");
  find(calls.free_string, "curl_free");
  find(calls.multi_init, "curl_multi_init");
  find(calls.multi_add_handle, "curl_multi_add_handle");
  find(calls.multi_remove_handle, "curl_multi_remove_handle");
  find(calls.multi_perform, "curl_multi_perform");
  find(calls.multi_poll, "curl_multi_poll");
  find(calls.multi_wakeup, "curl_multi_wakeup");
  find(calls.multi_info_read, "curl_multi_info_read");
  find(calls.multi_cleanup, "curl_multi_cleanup");
  find(calls.global_init, "curl_global_init");
  find(calls.global_cleanup, "curl_global_cleanup");
  if (!complete) {
    dlclose(library);
    return fail("it has no " + absent + " (too old a version)");
  }
  out = calls;
  return true;
}

#endif

const NetworkLibrary* NetworkLibrary::Get() {
  Loaded& loaded = TheLibrary();
  return loaded.ok ? &loaded.calls : nullptr;
}

std::string NetworkLibrary::Problem() { return TheLibrary().problem; }

}  // namespace engine
