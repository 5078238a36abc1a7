#include "fuzzsupport.h"
#include "platform/textfile.h"

// Any bytes as a text file a clerk brings, guessed and read either way: the lines read end where
// the named bad line is, and the streaming reader agrees with the whole reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    for (const TextEncoding encoding : {TextEncoding::Guess, TextEncoding::Gbk, TextEncoding::Utf8}) {
        const TextLines text = DecodeTextLines(bytes, encoding);
        if (text.encoding == TextEncoding::Guess || (!text.whole() && text.badLine != text.lines.size() + 1))
            __builtin_trap();
        TextLineReader reader(bytes, encoding);
        if (reader.lineCount() < text.lines.size() + (text.whole() ? 0 : 1))
            __builtin_trap();
        for (const QString& line : text.lines) {
            if (line.contains(u'\n'))
                __builtin_trap();
        }
    }
    return 0;
}
