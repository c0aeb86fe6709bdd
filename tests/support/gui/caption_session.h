#pragma once
// The main window ready for its caption operations: the application object, a recorded desktop,
// a connectivity probe that succeeds at once, the text file type, and two loopback servers
// standing in for the track-list host (http) and the video host (https with a certificate the
// test trusts).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/gui/startup.h"
#include "captions/gui/app.h"
#include "captions/hosts.h"
#include "main_window/window1.h"
#include "support/gui/caption_replies.h"
#include "support/gui/scripted_ping.h"
#include "support/http_server.h"
#include "support/recording_desktop.h"
#include "support/temp_folder.h"
#include "toolkit/http_socket.h"

namespace test_support {

class CaptionSession : public ::testing::Test {
 protected:
  CaptionSession()
      : trackListServer_([this](const HttpRequest&) { return Reply(trackList_); }),
        videoServer_([this](const HttpRequest& request) { return CaptionReply(request); }, &VideoHostIdentity()),
        window(::Window1()) {
    _InitFileTypes();
    HTTPSocket::RouteHostForTesting(hosts::kTrackList, trackListServer_.Port());
    HTTPSocket::RouteHostForTesting(hosts::kVideo, videoServer_.Port());
    std::ofstream(folder.File("authority.pem")) << VideoHostIdentity().certificatePem;
    HTTPSocket::TrustCertificateForTesting(folder.File("authority.pem"));

    // The main window lives as long as the program, so every test starts from a cleared one.
    window.TextField1().Text("");
    window.Listbox1().DeleteAllRows();
    window.XMLList().DeleteAllRows();
    window.TextArea1().Text("");
    window.paragraphBox().Value(false);
    window.lineBox().Value(false);
    window.timecodeBox().Value(false);
    window.openBox().Value(false);
  }

  ~CaptionSession() override {
    HTTPSocket::TrustCertificateForTesting("");
    HTTPSocket::ClearRoutesForTesting();
  }

  void ServeTrackList(HttpReply reply) {
    std::lock_guard lock(mutex_);
    trackList_ = std::move(reply);
  }

  // Every later caption request for that language code gets `reply`; other codes get an empty 404.
  void ServeCaptions(const std::string& code, HttpReply reply) {
    std::lock_guard lock(mutex_);
    captions_[code] = std::move(reply);
  }

  // From now on nothing listens where the video host is sent.
  void RefuseVideoHost() {
    int closedPort = 0;
    {
      HttpServer gone([](const HttpRequest&) { return HttpReply{}; });
      closedPort = gone.Port();
    }
    HTTPSocket::RouteHostForTesting(hosts::kVideo, closedPort);
  }

  // A language row as Search leaves it, for the video `vidCode`.
  std::int64_t AddLanguage(const std::string& name, const std::string& code, const std::string& vidCode = "abc") {
    app.vidCode = vidCode;
    window.Listbox1().AddRow(name);
    const std::int64_t row = window.Listbox1().LastIndex();
    window.Listbox1().Cell(row, 1, code);
    return row;
  }

  std::vector<HttpRequest> TrackListRequests() const { return trackListServer_.Requests(); }
  std::vector<HttpRequest> CaptionRequests() const { return videoServer_.Requests(); }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (std::int64_t row = 0; row < window.Listbox1().ListCount(); ++row) {
      rows.push_back(window.Listbox1().Cell(row, 0) + "|" + window.Listbox1().Cell(row, 1));
    }
    return rows;
  }

  class App app;
  RecordingDesktop desktop;
  TempFolder folder;

 private:
  HttpReply Reply(const HttpReply& reply) {
    std::lock_guard lock(mutex_);
    return reply;
  }
  HttpReply CaptionReply(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string marker = "&lang=";
    const auto at = request.target.find(marker);
    const std::string code = at == std::string::npos ? "" : request.target.substr(at + marker.size());
    const auto found = captions_.find(code);
    return found != captions_.end() ? found->second : HttpReply{.status = 404};
  }

  std::mutex mutex_;
  HttpReply trackList_;
  std::map<std::string, HttpReply> captions_;
  ScriptedPing probe_;  // succeeds at once, so opening the main window never waits on the network
  HttpServer trackListServer_;
  HttpServer videoServer_;

 protected:
  class Window1& window;
};

}  // namespace test_support
