#pragma once
// A PostgreSQL cluster of the test's own, in a temporary folder: listening on
// a loopback TCP port with TLS (a certificate authority and a server
// certificate for "localhost" and 127.0.0.1 made by openssl in the folder, and
// a second authority that signed nothing), password logins over TLS only, and
// a superuser reached through the folder's socket. Removed at the end.
//
//   ThrowawayCluster cluster;
//   if (!cluster.Start()) GTEST_SKIP() << cluster.Why();
//   auto c = PostgresConnection::Open(cluster.TlsAddress("localhost"), options);
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qk::db::postgres::testing {

class ThrowawayCluster {
public:
    static constexpr const char* kRole = "qk_tls";
    static constexpr const char* kPassword = "senha-do-teste-tls";

    ~ThrowawayCluster() { Stop(); }

    bool Start() {
        bin_ = Bin();
        if (bin_.empty()) return Refuse("PostgreSQL 15's programs (initdb, pg_ctl) are not installed");
        if (std::system("openssl version > /dev/null 2>&1") != 0) return Refuse("openssl is not installed");
        char tmpl[] = "/tmp/qk_pg_cluster_XXXXXX";
        if (!mkdtemp(tmpl)) return Refuse("no temporary folder");
        dir_ = tmpl;
        ::chmod(dir_.c_str(), 0755);
        port_ = FreePort();
        if (port_ == 0) return Refuse("no free loopback port");
        const std::string d = dir_;
        // The certificates: an authority, the server's (both names), another authority.
        std::ofstream(d + "/ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        if (!Run("cd " + d + " && openssl req -x509" + ec + " -keyout ca.key -out ca.crt -days 2 -subj '/CN=Quirmak teste CA'"
                 " && openssl req" + ec + " -keyout server.key -out server.csr -subj '/CN=localhost'"
                 " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt"
                 " -days 2 -extfile ext.cnf"
                 " && openssl req -x509" + ec + " -keyout other.key -out other.crt -days 2 -subj '/CN=Outra CA'"
                 " && chmod 600 server.key"))
            return Refuse("openssl could not make the certificates (see " + d + "/log)");
        if (Root() && !Run("chown -R postgres " + d)) return Refuse("cannot hand the folder to the postgres user");
        if (!RunAsServer(bin_ + "/initdb -D " + d + "/data -U qk_admin -A trust -E UTF8 --locale=C.UTF-8 -N"))
            return Refuse("initdb failed (see " + d + "/log)");
        std::ofstream(d + "/data/postgresql.conf", std::ios::app)
            << "listen_addresses = '127.0.0.1'\nport = " << port_ << "\nunix_socket_directories = '" << d
            << "'\nssl = on\nssl_cert_file = '" << d << "/server.crt'\nssl_key_file = '" << d
            << "/server.key'\nfsync = off\nmax_connections = 20\nshared_buffers = 16MB\n";
        std::ofstream(d + "/data/pg_hba.conf")
            << "local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\nhost all all 127.0.0.1/32 reject\n";
        if (Root()) Run("chown -R postgres " + d);
        if (!RunAsServer(bin_ + "/pg_ctl -D " + d + "/data -l " + d + "/server.log -w -t 60 start"))
            return Refuse("the server did not start (see " + d + "/server.log)");
        started_ = true;
        if (!RunAsServer(bin_ + "/psql -X -q -h " + d + " -p " + std::to_string(port_) +
                         " -U qk_admin -d postgres -c \"CREATE ROLE " + kRole + " LOGIN PASSWORD '" + kPassword +
                         "'\" -c \"CREATE DATABASE " + kRole + " OWNER " + kRole + "\""))
            return Refuse("could not create the test role");
        return true;
    }

    void Stop() {
        if (started_) RunAsServer(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop");
        started_ = false;
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
        }
    }

    // The server stopped at once (as a machine that goes away: no session is
    // told), its files kept; and started again.
    bool Pause() { return RunAsServer(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop"); }
    bool Resume() { return RunAsServer(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 start"); }

    const std::string& Why() const { return why_; }
    const std::string& Dir() const { return dir_; }
    int Port() const { return port_; }
    // TLS over TCP, checked against `rootCert` (ca.crt or other.crt) for the name `host`.
    std::string TlsAddress(const std::string& host, const std::string& rootCert = "ca.crt") const {
        return "host=" + host + " hostaddr=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + kRole +
               " user=" + kRole + " sslmode=verify-full sslrootcert=" + dir_ + "/" + rootCert;
    }
    // TLS to another database of the cluster, as the test role.
    std::string TlsAddressOf(const std::string& dbname) const {
        return "host=localhost hostaddr=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + dbname + " user=" + kRole +
               " sslmode=verify-full sslrootcert=" + dir_ + "/ca.crt";
    }
    // The superuser, through the folder's socket.
    std::string AdminAddress(const std::string& dbname = "postgres") const {
        return "host=" + dir_ + " port=" + std::to_string(port_) + " dbname=" + dbname + " user=qk_admin";
    }

private:
    static bool Root() { return ::geteuid() == 0; }
    static std::string Bin() {
        for (const char* b : {"/usr/lib/postgresql/15/bin"})
            if (::access((std::string(b) + "/initdb").c_str(), X_OK) == 0) return b;
        return "";
    }
    static int FreePort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    bool Run(const std::string& cmd) { return std::system(("(" + cmd + ") >> " + dir_ + "/log 2>&1").c_str()) == 0; }
    // initdb and the server refuse to run as root.
    bool RunAsServer(const std::string& cmd) {
        return Run(Root() ? "runuser -u postgres -- sh -c '" + Escaped(cmd) + "'" : cmd);
    }
    static std::string Escaped(const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out;
    }
    bool Refuse(const std::string& why) {
        why_ = why;
        return false;
    }

    std::string bin_, dir_, why_;
    int port_ = 0;
    bool started_ = false;
};

} // namespace qk::db::postgres::testing
