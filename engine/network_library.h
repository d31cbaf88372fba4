#pragma once
// libcurl, the library gift requests go through, loaded when the first request is made rather
// than linked: the system's libcurl brings TLS, Kerberos, LDAP and SSH libraries with it, whose
// loading and set-up every start would otherwise pay for, though most plays never ask for gifts.
// A build that links libcurl itself (Android, where the game's libraries are built for it) takes
// the calls from the linked library instead, and Get() never fails there.

#include <curl/curl.h>

#include <string>

namespace engine {

struct NetworkLibrary {
  // The library loaded and set up (curl_global_init), once, the first time it is asked for; null
  // when it cannot be loaded, and then Problem() says why. Safe to call from several threads.
  static const NetworkLibrary* Get();
  static std::string Problem();
  // The library's file as it is looked for (its soname), or empty in a build that links it.
  static std::string FileName();
  // Looks for another file instead; only before the first Get() (a check of what a player sees
  // when the library is missing).
  static void SetFileName(std::string file);
  // Loads a library of this name and finds every call in it; false with `error` set (naming the
  // file) when that fails. What Get() does, without keeping the result; for checking a name.
  static bool Load(const char* file, NetworkLibrary& out, std::string* error);

  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  CURLcode (*easy_perform)(CURL*);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  char* (*easy_escape)(CURL*, const char*, int);
  void (*free_string)(void*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLcode (*global_init)(long);
  void (*global_cleanup)();
};

}  // namespace engine
