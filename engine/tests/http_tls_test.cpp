// HTTPS requests trust the certificate authorities they are given: the bundle the app passes
// (as the Android package does), or else the system's.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "engine/http.h"

namespace {

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl tool.
bool MakeCertificate(const std::string& cert, const std::string& key) {
  // The address goes into subjectAltName because clients check an IP host against that entry, and
  // -nodes leaves the key without a passphrase so the server can load it unattended.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                           " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert + "' 2>/dev/null";
  return std::system(make.c_str()) == 0;
}

// Both certificates carry the same name and address, so a refusal with the other one comes from
// who signed it, not from a host mismatch.
TEST(HttpTls, TheGivenBundleDecidesWhichServerIsTrusted) {
  const std::string dir = ::testing::TempDir();
  const std::string serverCert = dir + "/http-tls-server.crt", serverKey = dir + "/http-tls-server.key";
  const std::string otherCert = dir + "/http-tls-other.crt", otherKey = dir + "/http-tls-other.key";
  ASSERT_TRUE(MakeCertificate(serverCert, serverKey));
  ASSERT_TRUE(MakeCertificate(otherCert, otherKey));
  httplib::SSLServer tls(serverCert.c_str(), serverKey.c_str());
  ASSERT_TRUE(tls.is_valid());
  tls.Post("/gifts", [](const httplib::Request&, httplib::Response& res) { res.set_content("done\n", "text/plain"); });
  // Binding before the thread starts makes the port known for the URL.
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { tls.listen_after_bind(); });
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/gifts";

  struct Case {
    const char* what;
    std::string bundle;
    bool ok;
  } cases[] = {
      {"the server's own authority", serverCert, true},
      {"another authority only", otherCert, false},
      {"the system's authorities, which never signed it", "", false},
      {"a bundle that is not there", dir + "/no-such-bundle.pem", false},
  };
  // Only EXPECT checks are used while the server thread runs: an ASSERT would return past the
  // join, and destroying a joinable std::thread ends the whole process.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::HttpSettings settings;
    settings.verifyTls = true;
    settings.caBundle = c.bundle;
    auto r = engine::HttpClient::PostFormNow(url, {{"email", "*1"}}, settings);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body, "done\n");
    } else {
      EXPECT_FALSE(r.error.empty()) << "a refused certificate is reported, not taken for an answer";
    }
  }
  // The stop must come first, since listen_after_bind returns only once the server stops and join
  // would otherwise wait forever.
  tls.stop();
  serving.join();
}

}  // namespace
