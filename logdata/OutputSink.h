#pragma once
// Where converted bytes go: a file, standard output, a string in the tests.

#include <string>
#include <string_view>

namespace fmc::convert {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Collects everything written, for the tests and the fuzzer.
class StringSink : public OutputSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

} // namespace fmc::convert
