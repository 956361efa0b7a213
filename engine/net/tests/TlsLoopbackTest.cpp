// HTTPS against a cpp-httplib TLS server on 127.0.0.1 whose self-signed certificate each test makes with
// OpenSSL: the client must refuse it unless told to trust it, and must check the host name even then.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/tests/SignallingTransport.h"
#include "engine/testing/TempDir.h"

namespace engine::net {
namespace {

namespace fs = std::filesystem;
using testing::SignallingTransport;

// Writes a self-signed certificate (its own authority) for `altName` ("IP:127.0.0.1", "DNS:x") and its key.
void MakeCertificate(const std::string& altName, const fs::path& certFile, const fs::path& keyFile) {
  // A fresh key for each certificate, freed by the smart pointer even when an assertion leaves the
  // function early.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  ASSERT_TRUE(key);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the
  // extensions added below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from an hour ago until a day from now, so the certificate's dates are not what a test
  // fails on.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Orvoland test"), -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key makes the
  // certificate self-signed.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  // CA:TRUE lets the certificate serve as its own authority when a test passes it as caFile. The
  // alternative name is what the host check compares with the URL.
  for (const auto& [nid, value] : {std::pair<int, std::string>{NID_basic_constraints, "critical,CA:TRUE"},
                                   {NID_subject_alt_name, altName}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    ASSERT_NE(ext, nullptr) << value;
    // The certificate takes a copy, so the extension is still freed here.
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers everything set above. The call returns the
  // signature's length, or 0 on failure.
  ASSERT_GT(X509_sign(cert.get(), key.get(), EVP_sha256()), 0);
  FILE* out = std::fopen(certFile.c_str(), "w");
  ASSERT_NE(out, nullptr);
  PEM_write_X509(out, cert.get());
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // Without a cipher the key is written unencrypted, so the server can load it without a password.
  PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
}

// A test calls Serve first, which picks the port, and then Fetch, which builds a client with the
// trust options under test.
class TlsLoopback : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override {
    // The client's connections are closed before the server stops, so no worker keeps waiting on
    // an idle one.
    client_.reset();
    transport_.reset();
    // Null when the test never got as far as creating a server.
    if (server_) {
      while (!server_->is_running()) std::this_thread::yield();
      server_->stop();
      thread_.join();
    }
    MainThread::Clear();
  }

  // A TLS server on 127.0.0.1 with a certificate for `altName`; returns its certificate file.
  fs::path Serve(const std::string& altName) {
    const fs::path cert = temp_.path() / "server.pem";
    const fs::path key = temp_.path() / "server.key";
    MakeCertificate(altName, cert, key);
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(server_->is_valid());
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure hello", "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return cert;
  }

  // Runs one request to the end and returns its response. The transport is made here, not in
  // SetUp, because its trust settings are fixed when it is constructed.
  HttpResponse Fetch(CurlTransportOptions options) {
    transport_ = std::make_shared<SignallingTransport>(std::move(options));
    client_ = std::make_unique<HttpClient>(transport_);
    std::vector<HttpResponse> responses;
    client_->Get("https://127.0.0.1:" + std::to_string(port_) + "/hello", {},
                 [&](const HttpResponse& r) { responses.push_back(r); });
    int seen = 0;
    for (int round = 0; round < 20 && responses.empty(); ++round) {
      MainThread::Drain();
      if (responses.empty()) seen = transport_->WaitBeyond(seen);
    }
    // Picks up a completion signalled in the last round, and would also reveal a second callback.
    MainThread::Drain();
    EXPECT_EQ(responses.size(), 1u);
    return responses.empty() ? HttpResponse{} : responses[0];
  }

  // Declared before the server, so the certificate files are removed only after it is destroyed.
  engine::testing::TempDir temp_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::shared_ptr<SignallingTransport> transport_;
  std::unique_ptr<HttpClient> client_;
};

TEST_F(TlsLoopback, AnUntrustedSelfSignedCertificateIsRefused) {
  Serve("IP:127.0.0.1");
  const HttpResponse r = Fetch({});
  EXPECT_EQ(r.error, HttpError::Failed) << r.errorMessage;
  // The handshake fails before any HTTP is exchanged, so there is no status.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.body, "secure hello");
}

TEST_F(TlsLoopback, TheCertificateIsAcceptedOnceItsAuthorityIsTrusted) {
  const fs::path cert = Serve("IP:127.0.0.1");
  CurlTransportOptions options;
  // Trust is added through the CA file; certificate checking itself stays on.
  options.caFile = cert;
  const HttpResponse r = Fetch(options);
  EXPECT_EQ(r.error, HttpError::None) << r.errorMessage;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "secure hello");
}

TEST_F(TlsLoopback, ATrustedCertificateForAnotherHostIsRefused) {
  const fs::path cert = Serve("DNS:other.example");
  CurlTransportOptions options;
  options.caFile = cert;
  const HttpResponse r = Fetch(options);
  EXPECT_EQ(r.error, HttpError::Failed) << r.errorMessage;
  EXPECT_NE(r.body, "secure hello");
}

}  // namespace
}  // namespace engine::net
