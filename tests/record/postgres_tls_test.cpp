#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "cli_process.h"
#include "postgres_server.h"
#include "production_record.h"
#include "record_database.h"
#include "record_error.h"
#include "record_fixture.h"
#include "server_error_text.h"
#include "temp_folder.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {

// Only letters, digits and hyphens, so it can stand unescaped in a URI, a key=value string and the
// password file.
constexpr const char* kPassword = "Senha-da-Linha-7x";

// A line's server as the administration guide sets it up: TLS only, a
// password (SCRAM) on every connection from the network; and one that
// offers no TLS, for a station told to use it.
class PostgresTls : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The values go by position: tcp, tls, password.
        tls_ = std::make_unique<PostgresServer>(PostgresServerOptions{true, true, kPassword});
        plain_ = std::make_unique<PostgresServer>(PostgresServerOptions{true, false, kPassword});
    }
    static void TearDownTestSuite()
    {
        tls_.reset();
        plain_.reset();
    }

    void SetUp() override
    {
        // Asking one server is enough, as both look for the same programs; whether each one
        // started is checked separately.
        if (!tls_->installed())
            GTEST_SKIP() << tls_->unavailable();
        ASSERT_TRUE(tls_->unavailable().empty()) << tls_->unavailable();
        ASSERT_TRUE(plain_->unavailable().empty()) << plain_->unavailable();
        ::unsetenv("VR52LQ_RECORD_PATH");
        ::unsetenv("PGPASSWORD");
        ::setenv("PGPASSFILE", folder_.path("pgpass").c_str(), 1);
        // Which record this station numbers against: the test's own memory,
        // never the user's.
        ::setenv("VR52LQ_STATION_FILE", folder_.path("estacao.ini").c_str(), 1);
    }

    void TearDown() override
    {
        ::unsetenv("PGPASSFILE");
        ::unsetenv("VR52LQ_STATION_FILE");
    }

    static std::string verifiedUrl()
    {
        // The host must be "localhost", a name in the certificate: verify-full checks the name as
        // well as the signing CA.
        return "host=localhost port=" + std::to_string(tls_->Port()) +
               " user=postgres dbname=postgres sslmode=verify-full sslrootcert=" + tls_->CaFile();
    }

    // The password where a station keeps it: the client's password file,
    // readable by its user alone (the client ignores it otherwise).
    void writePasswordFile(int port)
    {
        const std::string path = folder_.path("pgpass");
        // The fields are host, port, database, user and password. The client compares the host as
        // written, so it must be "localhost" as in the URLs. The unnamed stream closes at the end
        // of this statement, so the file is complete before its mode is set.
        std::ofstream(path) << "localhost:" << port << ":postgres:postgres:" << kPassword << "\n";
        ::chmod(path.c_str(), 0600);
    }

    static RecordSettings settings(const std::string& url, const std::string& station = "Linha 1")
    {
        ::setenv("VR52LQ_RECORD_URL", url.c_str(), 1);
        // Read from the environment as set just above, which stays set after the call; only the
        // station is replaced.
        RecordSettings chosen = RecordSettingsFromEnvironment();
        chosen.station = station;
        return chosen;
    }

    // Gives the error's text for a URL that is refused. A connection that succeeds gives
    // "connected", which holds none of the expected words, so the calling test fails.
    static std::string refusal(const std::string& url)
    {
        try {
            ProductionRecord record(settings(url));
        } catch (const RecordError& e) {
            return e.what();
        }
        return "connected";
    }

    // New for each test, so no password file or station memory carries over to the next.
    TempFolder folder_;
    static std::unique_ptr<PostgresServer> tls_, plain_;
};

std::unique_ptr<PostgresServer> PostgresTls::tls_, PostgresTls::plain_;

TEST_F(PostgresTls, AStationThatChecksTheServersCertificateNumbersOverTls)
{
    writePasswordFile(tls_->Port());
    ProductionRecord line1(settings(verifiedUrl()));
    const Reservation reservation = line1.Reserve(RequestFor(534001), false);
    ASSERT_EQ(reservation.kind, Reservation::Kind::Reserved);
    line1.Finish(reservation.id, MadeUpReport(SerialWriteOutcome::Verified, "00.08.26.F1", "00.08.26.F1"));
    EXPECT_EQ(line1.Latest({}).size(), 1u);

    // The server itself is asked whether the station's connection is encrypted. This one comes in
    // through the Unix socket, and the filter on application_name keeps it out of the answer.
    // Exactly one row is expected, with "t", PostgreSQL's text for true.
    const auto admin = OpenPostgresDatabase({tls_->Url()});
    EXPECT_EQ(admin->Query("SELECT s.ssl FROM pg_stat_ssl s JOIN pg_stat_activity a USING (pid) "
                           "WHERE a.application_name = $1",
                           {"vr52lq Linha 1"}),
              (std::vector<Row>{{"t"}}));

    // A second station is refused the same number.
    ProductionRecord line2(settings(verifiedUrl(), "Linha 2"));
    // The first station finished its reservation as Verified, so the number counts as written and
    // not merely as reserved.
    EXPECT_EQ(line2.Reserve(RequestFor(534001), false).kind, Reservation::Kind::AlreadyWritten);
}

TEST_F(PostgresTls, TheServerRefusesWhatIsNotTlsWithAPassword)
{
    writePasswordFile(tls_->Port());
    const std::string base = "host=localhost port=" + std::to_string(tls_->Port()) + " user=postgres dbname=postgres";
    // The password file is in order here, so the missing TLS alone causes the refusal.
    EXPECT_NE(refusal(base + " sslmode=disable").find("não foi possível conectar"), std::string::npos);
    ::unsetenv("PGPASSFILE");
    // Now the reverse: TLS and certificate are in order, but PGPASSFILE no longer leads to the
    // password and SetUp has cleared PGPASSWORD.
    EXPECT_NE(refusal(base + " sslmode=verify-full sslrootcert=" + tls_->CaFile()).find("não foi possível conectar"),
              std::string::npos);
}

TEST_F(PostgresTls, AServerWithoutTlsIsRefusedInPlainWordsAndThePasswordUnsaid)
{
    // "require" asks for encryption without checking the certificate against a named CA, so the
    // refusal comes from the server having no TLS. The password is in the URL so that the check
    // that it goes unsaid has something to find.
    const std::string url = "host=localhost port=" + std::to_string(plain_->Port()) +
                            " user=postgres dbname=postgres sslmode=require password=" + kPassword;
    const std::string text = refusal(url);
    EXPECT_NE(text.find("o servidor não aceita conexão cifrada (TLS)"), std::string::npos) << text;
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
}

TEST_F(PostgresTls, ACertificateFromAnotherAuthorityIsRefused)
{
    writePasswordFile(tls_->Port());
    const std::string other = folder_.path("other-ca.crt");
    // An ASSERT, because a CA file that was never made would also lead to a refusal, but for
    // another reason.
    ASSERT_EQ(RunCli({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                      folder_.path("other-ca.key"), "-out", other, "-days", "1", "-subj", "/CN=other CA"})
                  .exitCode,
              0);
    // Host name, port and password are all right; only the CA is not the one that signed the
    // server's certificate.
    const std::string text = refusal("host=localhost port=" + std::to_string(tls_->Port()) +
                                     " user=postgres dbname=postgres sslmode=verify-full sslrootcert=" + other);
    EXPECT_NE(text.find("o certificado do servidor não foi confirmado"), std::string::npos) << text;
}

// A password written in the URL (not where it belongs, but it happens) is
// shown by no command: not with --trace, not in the record's listing, not
// in an error that quotes the URL.
TEST_F(PostgresTls, TheToolNeverPrintsThePassword)
{
    const std::string port = std::to_string(tls_->Port());
    const std::string good = "postgresql://postgres:" + std::string(kPassword) + "@localhost:" + port +
                             "/postgres?sslmode=verify-full&sslrootcert=" + tls_->CaFile();
    // The bracket of the IPv6 address is never closed, so the URL cannot be parsed and the error
    // arises before any connection.
    const std::string broken = "postgresql://postgres:" + std::string(kPassword) + "@[::1/postgres";
    // The three commands run with both URLs: with the good one output and trace are real, with the
    // broken one the error is.
    for (const auto& [url, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {good, {"--trace", "production-log"}},
             {good, {"--trace=raw", "next-free", "05"}},
             {good, {"production-report"}},
             {broken, {"--trace", "production-log"}},
             {broken, {"next-free", "05"}},
             {broken, {"production-report"}}}) {
        ::setenv("VR52LQ_RECORD_URL", url.c_str(), 1);
        std::vector<std::string> argv{VR52LQ_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const CliResult result = RunCli(argv);
        // The good URL must succeed, or the password might be absent merely because the command
        // did nothing.
        EXPECT_EQ(result.exitCode, url == good ? 0 : 1) << result.out << result.err;
        EXPECT_EQ((result.out + result.err).find(kPassword), std::string::npos) << result.out << result.err;
    }
}

} // namespace

// The passwords a connection string carries, in every way libpq reads one.
TEST(ServerErrorText, HidesEveryFormOfThePassword)
{
    struct Case {
        std::string connection, expected;
    };
    // Where the written and the real password differ, both are expected, since a message may quote
    // either: s3%40gredo also gives s3@gredo, and the quoted value with \' gives the text with and
    // without the backslash. A question mark before the @ belongs to the password and does not
    // begin the parameters. sslpassword counts as a password too.
    const std::vector<Case> cases{
        {"postgresql://u:s3gredo@h/db", "s3gredo"},
        {"postgresql://u:s3?gredo@h", "s3?gredo"},
        {"postgres://u:s3%40gredo@h:5432/db?sslmode=require", "s3%40gredo|s3@gredo"},
        {"postgresql://u@h/db?sslmode=require&password=s3gredo&x=1", "s3gredo"},
        {"postgresql://h/db", ""},
        {"host=h password=s3gredo dbname=db", "s3gredo"},
        {"host=h password = 's3 gr\\'edo' dbname=db", "s3 gr'edo|s3 gr\\'edo"},
        {"host=h sslpassword=chave dbname=db", "chave"},
        {"host=h dbname=db", ""},
    };
    for (const auto& c : cases) {
        // Joined with "|" so that one comparison checks the number and order of the passwords as
        // well; none at all gives an empty string.
        std::string joined;
        for (const auto& password : ConnectionPasswords(c.connection))
            joined += (joined.empty() ? "" : "|") + password;
        EXPECT_EQ(joined, c.expected) << c.connection;
    }
    // The password is masked both inside the quoted URL and where it stands alone. The URL lacks
    // its closing bracket, so masking has to work even for a string that libpq would reject.
    EXPECT_EQ(HidePasswords("falhou: \"postgresql://u:s3gredo@[::1\" (s3gredo)", "postgresql://u:s3gredo@[::1"),
              "falhou: \"postgresql://u:****@[::1\" (****)");
}
