// gift-service: the studio's gift service, for running the game against it on one machine and
// for the tests. It answers a form POST whose field "email" holds a dialled code with the gifts
// of that code, in the game's answer format:
//
//   done
//   -1            category (-1 coins, 702 normal apprentice, 703 VIP apprentice)
//   500           item (for coins, how many)
//   reason line(s)
//   ---
//
//   gift-service [--host 127.0.0.1] [--port 8080] [--codes codes.json]
//
// codes.json: { "*1404": [ { "category": -1, "item": 500, "reason": "..." } ], ... }. Unknown
// codes get "done" and no gift.

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Gift {
  int category;
  int item;
  std::string reason;
};

std::map<std::string, std::vector<Gift>> DefaultCodes() {
  return {
      {"*1404", {{-1, 500, "هدیهٔ سال نو از استودیوی کاول"}}},
      {"*7070", {{-1, 200, "برای همسایه‌های مهربان"}, {702, 1, "یک شاگرد تازه‌کار برای بقالی"}}},
      {"*9999", {{703, 1, "شاگرد ویژه، هدیهٔ بازیکن‌های قدیمی"}}},
  };
}

std::string Answer(const std::vector<Gift>& gifts) {
  std::string body = "done\n";
  for (const auto& g : gifts) body += std::to_string(g.category) + "\n" + std::to_string(g.item) + "\n" + g.reason + "\n---\n";
  return body;
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string codesFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "gift-service: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--host") host = next();
    else if (a == "--port") port = std::atoi(next().c_str());
    else if (a == "--codes") codesFile = next();
    else {
      std::fprintf(stderr, "usage: gift-service [--host H] [--port P] [--codes FILE]\n");
      return 2;
    }
  }
  auto codes = DefaultCodes();
  if (!codesFile.empty()) {
    std::ifstream in(codesFile);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      std::fprintf(stderr, "gift-service: %s is not a JSON object of codes\n", codesFile.c_str());
      return 2;
    }
    codes.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
      for (const auto& g : it.value())
        codes[it.key()].push_back({g.value("category", -1), g.value("item", 0), g.value("reason", std::string())});
  }
  httplib::Server server;
  server.Post("/gifts", [&](const httplib::Request& req, httplib::Response& res) {
    std::string code = req.has_param("email") ? req.get_param_value("email") : "";
    auto it = codes.find(code);
    res.set_content(Answer(it == codes.end() ? std::vector<Gift>{} : it->second), "text/plain; charset=utf-8");
  });
  std::printf("gift-service: http://%s:%d/gifts\n", host.c_str(), port);
  std::fflush(stdout);
  if (!server.listen(host, port)) {
    std::fprintf(stderr, "gift-service: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  return 0;
}
