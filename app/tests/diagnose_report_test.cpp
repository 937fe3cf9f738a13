#include "app/diagnose_report.h"

#include <gtest/gtest.h>

#include "app/program_command.h"

TEST(DiagnoseReport, CodesAreNamedTheWayTheReportWritesThem) {
  EXPECT_EQ(FormatHresult(static_cast<std::int32_t>(0x80040154)), "0x80040154");
  EXPECT_EQ(FormatHresult(0), "0x00000000");
  EXPECT_EQ(FormatWin32Error(8), "error 8");
  EXPECT_EQ(FormatWinHttpError(12007), "WinHTTP 12007 (host name not resolved)");
  EXPECT_EQ(FormatWinHttpError(12175), "WinHTTP 12175 (TLS or certificate failure)");
  EXPECT_EQ(FormatWinHttpError(12029), "WinHTTP 12029 (cannot connect)");
  EXPECT_EQ(FormatWinHttpError(12999), "WinHTTP 12999");
  EXPECT_EQ(DescribeSecureFailure(0x08 | 0x10), "certificate from an untrusted authority, certificate name mismatch");
  EXPECT_EQ(DescribeSecureFailure(0x80000000u), "TLS channel error");
  EXPECT_EQ(DescribeSecureFailure(0), "");
}

TEST(DiagnoseReport, LinesSayOkOrFailedWithTheCode) {
  EXPECT_EQ(FormatDiagnosticLine(Passed("Keyboard hook", "installed")), "Keyboard hook: OK, installed");
  EXPECT_EQ(FormatDiagnosticLine(Passed("Mode")), "Mode: OK");
  EXPECT_EQ(FormatDiagnosticLine(Failed("Capture exclusion", "a window could not be hidden", "error 8")),
            "Capture exclusion: FAILED, a window could not be hidden (error 8)");
  EXPECT_EQ(FormatDiagnosticReport("1.2.3", {Passed("A"), Failed("B", "no")}),
            "Tavisk 1.2.3 diagnostic report\nA: OK\nB: FAILED, no\n");
}

TEST(DiagnoseReport, UrlHostDropsSchemeCredentialsPortAndPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://api.openai.com/v1", "api.openai.com"},
      {"http://127.0.0.1:8765/v1", "127.0.0.1"},
      {"https://user:secret@tutor.example.org:8443/path?token=abc#x", "tutor.example.org"},
      {"https://host.example?key=1", "host.example"},
      {"http://[::1]:8080/v1", "[::1]"},
      {"host.only", "host.only"},
      {"https:///nohost", ""},
      {"", ""},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(UrlHost(url), host) << url;
}

TEST(DiagnoseReport, TheServiceLinesNeverCarryTheKeyOrAnythingAfterTheHost) {
  TutorConfig config;
  config.hosted = false;
  config.apiKey = "sk-secret-key-123";
  config.baseUrl = "https://name:password@api.example.com:8443/v1?api_key=sk-secret-key-123";
  config.model = "gpt-4o-mini";
  const ServiceEndpoint endpoint = EndpointOf(config);
  EXPECT_EQ(endpoint.url, "https://api.example.com:8443/");
  EXPECT_EQ(endpoint.host, "api.example.com");
  EXPECT_FALSE(endpoint.placeholder);
  EndpointAnswer answer;
  answer.answered = true;
  answer.status = 404;
  answer.elapsedMs = 42;
  const std::string text = FormatDiagnosticReport("1.0.0", {ModeLine(config), EndpointLine(endpoint, answer)});
  EXPECT_EQ(text,
            "Tavisk 1.0.0 diagnostic report\n"
            "Mode: OK, local API key (a key is set; model gpt-4o-mini)\n"
            "Service api.example.com: OK, answered in 42 ms (HTTP 404)\n");
  for (const char* secret : {"sk-secret", "password", "name:", "api_key", "/v1"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
}

TEST(DiagnoseReport, ModeAndServiceLinesForEachSituation) {
  TutorConfig unconfigured;
  unconfigured.backendUrl = kDefaultBackendUrl;
  const ServiceEndpoint placeholder = EndpointOf(unconfigured);
  EXPECT_TRUE(placeholder.placeholder);
  EXPECT_FALSE(ModeLine(unconfigured).ok);
  EXPECT_EQ(FormatDiagnosticLine(EndpointLine(placeholder, {})),
            "Service tutor.tavisk.invalid: FAILED, the built-in placeholder address, never contacted");

  TutorConfig hosted;
  hosted.backendUrl = "https://tutor.example.org";
  hosted.apiKey = "sk-ignored";
  EXPECT_EQ(FormatDiagnosticLine(ModeLine(hosted)), "Mode: OK, hosted tutor service (backend_url wins over the API key)");
  const ServiceEndpoint service = EndpointOf(hosted);
  EXPECT_EQ(service.url, "https://tutor.example.org/");

  EndpointAnswer untrusted;
  untrusted.error = 12175;
  untrusted.secureFlags = 0x08;
  EXPECT_EQ(FormatDiagnosticLine(EndpointLine(service, untrusted)),
            "Service tutor.example.org: FAILED, TLS or certificate failure: certificate from an untrusted authority "
            "(WinHTTP 12175 (TLS or certificate failure))");
  EndpointAnswer unresolved;
  unresolved.error = 12007;
  EXPECT_EQ(FormatDiagnosticLine(EndpointLine(service, unresolved)),
            "Service tutor.example.org: FAILED, did not answer (WinHTTP 12007 (host name not resolved))");
  EndpointAnswer silent;
  silent.timedOut = true;
  silent.waitedSeconds = 8;
  EXPECT_EQ(FormatDiagnosticLine(EndpointLine(service, silent)),
            "Service tutor.example.org: FAILED, no answer within 8 s");

  TutorConfig notUrl;
  notUrl.backendUrl = "tutor.example.org";
  EXPECT_EQ(FormatDiagnosticLine(EndpointLine(EndpointOf(notUrl), {})),
            "Service tutor.example.org: FAILED, the configured address is not a URL");
}

TEST(ProgramCommandLine, OnlyTheTwoCommandsChangeWhatTheProgramDoes) {
  using Args = std::vector<std::wstring>;
  EXPECT_EQ(ParseProgramCommand(Args{}), ProgramCommand::RunTutor);
  EXPECT_EQ(ParseProgramCommand(Args{L"--something-else"}), ProgramCommand::RunTutor);
  EXPECT_EQ(ParseProgramCommand(Args{L"--version"}), ProgramCommand::Version);
  EXPECT_EQ(ParseProgramCommand(Args{L"/diagnose"}), ProgramCommand::Diagnose);
  EXPECT_EQ(ParseProgramCommand(Args{L"x", L"--diagnose", L"--version"}), ProgramCommand::Diagnose);
  EXPECT_EQ(ParseProgramCommand(Args{L"--VERSION"}), ProgramCommand::RunTutor);
  EXPECT_EQ(VersionLine("1.0.0"), "Tavisk 1.0.0\n");
}
