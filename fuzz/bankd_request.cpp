/*
 * Feeds each fuzz input to the bank's HTTP server as the bytes of one client connection.
 * BytesStream hands the input out as reads and swallows every write, FuzzedServer serves requests
 * from that stream, and Bank loads the demo data, registers the transactions and mounts them on
 * the server. Bank is built once per process, so whatever state the transactions change carries
 * over from one input to the next.
 */
#include "bankd/bankdata.h"
#include "bankd/bankserver.h"
#include "fuzzsupport.h"

#include <httplib.h>

// One connection's bytes as the stand-in bank receives them: request line, headers, body
// (form or multipart), through the HTTP parser, the request decoding and the transactions.
namespace {

class BytesStream : public httplib::Stream
{
public:
    BytesStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override
    {
        // Once the input is used up this returns 0, which the HTTP layer reads as the peer having
        // closed the connection.
        const size_t count = std::min(size, m_size - m_pos);
        std::memcpy(ptr, m_data + m_pos, count);
        m_pos += count;
        return ssize_t(count);
    }
    ssize_t write(const char*, size_t size) override { return ssize_t(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 50000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class FuzzedServer : public BankHttpServer
{
public:
    void feed(httplib::Stream& stream)
    {
        // Stops after 100 rounds or as soon as serveConnection returns false. The count of rounds
        // left is passed in on each call.
        for (int left = 100; left > 0 && serveConnection(stream, left); --left) {
        }
    }
};

struct Bank
{
    BankData data;
    BankServer server{data};
    FuzzedServer http;

    Bank()
    {
        data.load(QStringLiteral(CHENGLAN_BANKD_DEMO_DATA), nullptr);
        RegisterTransactions(server);
        server.mount(http);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the demo data loads and the routes are registered only once, on the first input.
    static Bank bank;
    BytesStream stream(data, size);
    bank.http.feed(stream);
    return 0;
}
