// The highlighter's tokenizer on any bytes. The runs cover the text, and
// styling it one line at a time, each line from the state stored for the
// line before, as the editor restyles after an edit, gives the same runs.
// Following the state alone (as the editor does for the lines before
// those it shows) gives the states that styling gives, at the end and at
// every line start. Lines end as the editor's do: in LF, CR LF or a lone CR.

#include "fuzz/FuzzCheck.h"
#include "frame/HtmlTokenizer.h"

#include <cstdint>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HtmlTokens whole = tokenizeHtml(QByteArrayView(text.data(), qsizetype(text.size())));

    std::size_t covered = 0;
    for (std::size_t i = 0; i < whole.runs.size(); ++i) {
        FUZZ_CHECK(whole.runs[i].length > 0);
        FUZZ_CHECK(int(whole.runs[i].cls) < HtmlClassCount);
        FUZZ_CHECK(i == 0 || whole.runs[i].cls != whole.runs[i - 1].cls);
        covered += std::size_t(whole.runs[i].length);
    }
    FUZZ_CHECK(covered == size);

    // The state alone, from the start and from each state the tokenizer
    // hands out, at the end and at each line's start.
    std::vector<std::pair<qsizetype, int>> marks;
    const int alone = htmlStateAfter(QByteArrayView(text.data(), qsizetype(text.size())), HtmlStartState, 1,
                                     [&marks](qsizetype at, int state) { marks.emplace_back(at, state); });
    FUZZ_CHECK(alone == whole.endState);
    FUZZ_CHECK(marks.size() + 1 == whole.lineStates.size() || (marks.size() == whole.lineStates.size() && size == 0));
    for (std::size_t i = 0; i < marks.size(); ++i)
        FUZZ_CHECK(marks[i].second == whole.lineStates[i]);
    for (const int from : std::set<int>(whole.lineStates.begin(), whole.lineStates.end()))
        FUZZ_CHECK(htmlStateAfter(QByteArrayView(text.data(), qsizetype(text.size())), from)
                   == tokenizeHtml(QByteArrayView(text.data(), qsizetype(text.size())), from).endState);

    std::vector<HtmlRun> runs;
    std::vector<int> lineStates;
    int state = HtmlStartState;
    for (std::size_t start = 0; start < size;) {
        const std::size_t brk = text.find_first_of("\r\n", start);
        std::size_t end = size;
        if (brk != std::string_view::npos)
            end = text[brk] == '\r' && brk + 1 < size && text[brk + 1] == '\n' ? brk + 2 : brk + 1;
        const HtmlTokens line = tokenizeHtml(QByteArrayView(text.data() + start, qsizetype(end - start)), state);
        for (const HtmlRun& run : line.runs) {
            if (!runs.empty() && runs.back().cls == run.cls)
                runs.back().length += run.length;
            else
                runs.push_back(run);
        }
        FUZZ_CHECK(line.lineStates.size() == 1 && line.lineStates.front() == line.endState);
        lineStates.push_back(line.endState);
        state = line.endState;
        start = end;
    }
    FUZZ_CHECK(runs == whole.runs);
    FUZZ_CHECK(lineStates == whole.lineStates);
    FUZZ_CHECK(whole.endState == state);
    return 0;
}
