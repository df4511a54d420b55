// The text line reader against a plain model of its rules: content ends at the first Ctrl-Z, a
// line ends at CR, one LF right after the CR belongs to the line end, a lone LF is ordinary.
#include "FuzzFile.h"
#include "core/TextReader.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> modelLines(const std::string& bytes)
{
    const std::string content = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t cr = content.find('\r', at);
        if (cr == std::string::npos) {
            lines.push_back(content.substr(at));
            break;
        }
        lines.push_back(content.substr(at, cr - at));
        at = cr + 1;
        if (at < content.size() && content[at] == '\n')
            ++at;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzFile file(data, size);
    std::vector<Bytes> lines;
    if (!readAllLines(file.path(), lines))
        std::abort();
    if (lines != modelLines(std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();

    // Past the end every line reads empty, and the end stays the end.
    TextReader reader = TextReader::open(file.path());
    for (std::size_t i = 0; i < lines.size(); ++i)
        reader.readLine();
    if (!reader.eof() || !reader.readLine().empty() || !reader.eof())
        std::abort();
    return 0;
}
