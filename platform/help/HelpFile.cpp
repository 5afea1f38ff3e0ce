/*
 * Parses a help text into topics. Each topic starts with an "@topic CONTEXT NAME" header, takes
 * its title from the next non-blank line, and continues with headings, formulas, bullet and
 * numbered lists, notes and paragraphs. Parser reads the text line by line and collects
 * unconverted blocks for each topic in raw_. EndTopic turns them into Blocks, reading bold and
 * link markup, when the next header arrives or the text ends. Only after every topic exists does
 * CheckLinks verify link targets and fill empty link labels. Every error throws Error naming the
 * source and line, and HelpFile then looks topics up by context number or by case-insensitive
 * name.
 */
#include "platform/help/HelpFile.h"

#include "platform/text/Lines.h"

#include "platform/Error.h"
#include "platform/FileError.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <sstream>
#include <system_error>

namespace velcaro::help {
namespace {

[[noreturn]] void FailAt(const std::string& source, int line, const std::string& message) {
    throw Error("Errore nel file della guida \"" + source + "\", riga " + std::to_string(line) +
                ": " + message + ".");
}

// Folds only A–Z; accented letters and other UTF-8 bytes pass through unchanged, so name
// comparisons ignore case only for ASCII letters.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Names are 1 to 64 ASCII letters, digits or underscores; the same rule applies to topic names and
// link targets.
bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

// Strips only spaces and tabs from both ends; a string that is all blanks becomes empty.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // The lead byte sets the number of continuation bytes, the smallest code point that
            // form may carry, and its payload bits. For example, C3 A8 gives extra 1 and cp 0x03,
            // then (0x03 << 6) | 0x28 = 0xE8, which is not below min 0x80 and is accepted.
            extra = 1, min = 0x80, cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07u;
        } else {
            return false;
        }
        // s.size() - i counts the lead byte too, so a form with extra continuation bytes needs
        // extra + 1 bytes left. With 2 bytes left, extra 1 passes and extra 2 fails.
        if (extra >= s.size() - i)
            return false; // cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // C0 80 decodes to 0, which is below min 0x80, so it is refused as overlong.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Splits on runs of spaces and tabs and never yields an empty piece, so a line starting with "@"
// always gives at least one token, which Header relies on when it reads front().
std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// "1. text", "12. text": the length of the marker including the blank, or 0.
std::size_t NumberedMarker(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    // Requires at least one digit, then "." and a blank before the end of the line. For example,
    // "3." alone or "3.x" gives 0, and the line is then read as plain text.
    if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ')
        return 0;
    return i + 2;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// A paragraph, item or formula line before its inline markup is read.
struct RawItem {
    std::string text;
    int line = 0;
};

struct RawBlock {
    BlockKind kind = BlockKind::Paragraph;
    std::vector<RawItem> items;
};

class Parser {
public:
    explicit Parser(std::string source) : source_(std::move(source)) {}

    // Drops a leading UTF-8 byte order mark and numbers lines from 1. Links are checked only after
    // the last topic is closed, because a link may point to a topic defined further down.
    std::vector<Topic> Run(std::string_view text) {
        if (StartsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        const auto lines = text::SplitLines(text);
        for (std::size_t n = 0; n < lines.size(); ++n)
            Line(lines[n], static_cast<int>(n) + 1);
        EndTopic();
        if (topics_.empty())
            throw Error("Errore nel file della guida \"" + source_ +
                        "\": il file non contiene alcun argomento.");
        CheckLinks();
        return std::move(topics_);
    }

private:
    // The UTF-8 check covers comments and headers too. ";" and "@" count only in the first column,
    // while the title and blank-line tests use the trimmed line. Before the first header, only
    // blank lines are accepted.
    void Line(std::string_view line, int number) {
        if (!IsUtf8(line))
            FailAt(source_, number, "il testo non è codificato in UTF-8");
        if (StartsWith(line, ";"))
            return; // comment
        if (StartsWith(line, "@")) {
            Header(line, number);
            return;
        }
        const std::string_view trimmed = Trim(line);
        if (topics_.empty()) {
            if (!trimmed.empty())
                FailAt(source_, number,
                       "testo fuori da un argomento: ogni argomento comincia con \"@topic\"");
            return;
        }
        // The first non-blank line after a header becomes the title; a blank line there is
        // reported at the header's line.
        if (expectTitle_) {
            if (trimmed.empty())
                FailAt(source_, topics_.back().line,
                       "manca il titolo dell'argomento \"" + topics_.back().name +
                           "\" (va scritto nella riga subito dopo l'intestazione)");
            topics_.back().title = std::string(trimmed);
            expectTitle_ = false;
            return;
        }
        // A blank line ends the open block, so two paragraphs, or two lists of the same kind, need
        // a blank line between them.
        if (trimmed.empty()) {
            CloseBlock();
            return;
        }
        Body(line, trimmed, number);
    }

    // EndTopic runs before the new header is checked, so errors in the previous topic are reported
    // first. Names are compared case-insensitively with every earlier topic. A context number may
    // appear only once, except 0 (written "-"), which any number of topics may share.
    void Header(std::string_view line, int number) {
        const auto tokens = Tokens(line);
        if (tokens.front() != "@topic")
            FailAt(source_, number,
                   "direttiva sconosciuta \"" + std::string(tokens.front()) +
                       "\" (l'unica ammessa è \"@topic\")");
        EndTopic();
        if (tokens.size() < 3)
            FailAt(source_, number,
                   "intestazione incompleta: dopo \"@topic\" servono il numero di contesto "
                   "(o \"-\") e il nome dell'argomento");
        if (tokens.size() > 3)
            FailAt(source_, number,
                   "intestazione con troppi elementi: il nome dell'argomento non può contenere "
                   "spazi");
        Topic topic;
        topic.line = number;
        topic.context = Context(tokens[1], number);
        topic.name = std::string(tokens[2]);
        if (!IsValidName(topic.name))
            FailAt(source_, number,
                   "nome di argomento non valido \"" + topic.name +
                       "\" (ammessi lettere senza accenti, cifre e \"_\", al massimo 64)");
        for (const Topic& other : topics_) {
            if (SameTopicName(other.name, topic.name))
                FailAt(source_, number,
                       "l'argomento \"" + topic.name + "\" è già definito alla riga " +
                           std::to_string(other.line));
            if (topic.context != 0 && other.context == topic.context)
                FailAt(source_, number,
                       "il numero di contesto " + std::to_string(topic.context) +
                           " è già usato dall'argomento \"" + other.name + "\" (riga " +
                           std::to_string(other.line) + ")");
        }
        topics_.push_back(std::move(topic));
        raw_.emplace_back();
        expectTitle_ = true;
    }

    // from_chars alone would accept a leading "-", so digitsOnly also demands digits only, and a
    // value too large for int fails in from_chars. For example, "12" gives 12, "-" gives 0, and
    // "-5" and "0" are refused.
    int Context(std::string_view token, int number) {
        if (token == "-")
            return 0;
        int value = 0;
        const auto* end = token.data() + token.size();
        const auto [ptr, ec] = std::from_chars(token.data(), end, value);
        const bool digitsOnly = token.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly || ec != std::errc() || ptr != end)
            FailAt(source_, number,
                   "numero di contesto non valido \"" + std::string(token) +
                       "\" (un intero positivo, oppure \"-\" per nessuno)");
        if (value == 0)
            FailAt(source_, number,
                   "il numero di contesto 0 non è ammesso: per un argomento senza numero si "
                   "scrive \"-\"");
        return value;
    }

    // Markers count only at the left margin, so an indented line is always plain text. The tests
    // run in the order heading, formula, bullet, numbered, note, then plain text, so "- 1. x"
    // becomes a bullet whose text is "1. x".
    void Body(std::string_view line, std::string_view trimmed, int number) {
        auto& blocks = raw_.back();
        const bool atMargin = !line.empty() && line[0] != ' ' && line[0] != '\t';
        if (atMargin && StartsWith(line, "==")) {
            CloseBlock();
            const auto text = Trim(line.substr(2));
            if (text.empty())
                FailAt(source_, number, "titoletto vuoto dopo \"==\"");
            // A heading forms a block of its own and is closed at once, so the next line starts a
            // new block.
            blocks.push_back({BlockKind::Heading, {{std::string(text), number}}});
            CloseBlock();
            return;
        }
        // ">" alone is an empty formula line. Consecutive formula lines share one block but each
        // keeps its own item, whereas paragraph lines are joined.
        if (atMargin && (line == ">" || StartsWith(line, "> "))) {
            Open(BlockKind::Formula);
            blocks.back().items.push_back(
                {std::string(line.size() > 2 ? line.substr(2) : std::string_view{}), number});
            // Trailing blanks of a formula line carry no meaning.
            auto& text = blocks.back().items.back().text;
            // On an all-blank formula line, find_last_not_of returns npos, and npos + 1 wraps to
            // 0, so the text becomes empty.
            text.erase(text.find_last_not_of(" \t") + 1);
            return;
        }
        if (atMargin && StartsWith(line, "- ")) {
            Open(BlockKind::Bullets);
            blocks.back().items.push_back({std::string(Trim(line.substr(2))), number});
            return;
        }
        if (const auto marker = atMargin ? NumberedMarker(line) : 0; marker != 0) {
            Open(BlockKind::Numbered);
            blocks.back().items.push_back({std::string(Trim(line.substr(marker))), number});
            return;
        }
        if (atMargin && StartsWith(line, "! ")) {
            // Consecutive "! " lines are joined into one note item; the first "! " after any other
            // block opens a new note.
            if (!open_ || blocks.back().kind != BlockKind::Note) {
                Open(BlockKind::Note);
                blocks.back().items.push_back({std::string(Trim(line.substr(2))), number});
            } else {
                Append(blocks.back().items.back(), Trim(line.substr(2)));
            }
            return;
        }
        // Plain text continues the open paragraph or list item; a note goes on only with
        // further "! " lines, so that a paragraph may follow it directly.
        const BlockKind openKind = open_ ? blocks.back().kind : BlockKind::Heading;
        if (openKind == BlockKind::Paragraph || openKind == BlockKind::Bullets ||
            openKind == BlockKind::Numbered) {
            Append(blocks.back().items.back(), trimmed);
            return;
        }
        Open(BlockKind::Paragraph);
        blocks.back().items.push_back({std::string(trimmed), number});
    }

    static void Append(RawItem& item, std::string_view more) {
        if (!item.text.empty())
            item.text += ' ';
        item.text += more;
    }

    // Reuses the open block when its kind matches, so consecutive "- " lines build one list; after
    // CloseBlock, even the same kind starts a new block.
    void Open(BlockKind kind) {
        if (open_ && raw_.back().back().kind == kind)
            return;
        CloseBlock();
        raw_.back().push_back({kind, {}});
        open_ = true;
    }

    void CloseBlock() { open_ = false; }

    // Called at each header and at the end of the text, so it also catches a header with no title
    // or with no body lines. Formula and heading text is kept literally, while other items go
    // through Inline, so "**" inside a formula is not bold.
    void EndTopic() {
        CloseBlock();
        if (topics_.empty())
            return;
        if (expectTitle_)
            FailAt(source_, topics_.back().line,
                   "manca il titolo dell'argomento \"" + topics_.back().name + "\"");
        Topic& topic = topics_.back();
        if (raw_.back().empty())
            FailAt(source_, topic.line,
                   "l'argomento \"" + topic.name + "\" ha il titolo ma nessun testo");
        for (RawBlock& raw : raw_.back()) {
            Block block;
            block.kind = raw.kind;
            for (RawItem& item : raw.items) {
                Item out;
                out.line = item.line;
                if (raw.kind == BlockKind::Formula || raw.kind == BlockKind::Heading)
                    out.spans.push_back({std::move(item.text), false, {}});
                else
                    out.spans = Inline(item.text, item.line);
                block.items.push_back(std::move(out));
            }
            topic.body.push_back(std::move(block));
        }
    }

    // "**bold**", "[[Name]]" and "[[Name|text]]".
    std::vector<Span> Inline(const std::string& text, int line) {
        std::vector<Span> spans;
        std::string current;
        bool bold = false;
        auto flush = [&] {
            if (!current.empty())
                spans.push_back({std::move(current), bold, {}});
            current.clear();
        };
        std::size_t i = 0;
        while (i < text.size()) {
            // Bold state carries across links, so a link inside "**...**" gets bold set. A single
            // "*" is ordinary text.
            if (text.compare(i, 2, "**") == 0) {
                flush();
                bold = !bold;
                i += 2;
            } else if (text.compare(i, 2, "[[") == 0) {
                const auto close = text.find("]]", i + 2);
                if (close == std::string::npos)
                    FailAt(source_, line, "collegamento non chiuso: manca \"]]\"");
                // The link ends at the first "]]", so a label cannot contain it. Without "|", the
                // label stays empty and CheckLinks later fills in the target's title.
                const std::string_view inner(text.data() + i + 2, close - i - 2);
                const auto bar = inner.find('|');
                const auto target = Trim(inner.substr(0, bar));
                const auto label = bar == std::string_view::npos ? std::string_view{}
                                                                 : Trim(inner.substr(bar + 1));
                if (!IsValidName(target))
                    FailAt(source_, line,
                           "collegamento con nome di argomento non valido \"" +
                               std::string(target) + "\"");
                if (bar != std::string_view::npos && label.empty())
                    FailAt(source_, line, "collegamento con testo vuoto dopo \"|\"");
                flush();
                spans.push_back({std::string(label), bold, std::string(target)});
                // Targets are only recorded here; they can be checked once every topic is known.
                links_.push_back({line, std::string(target)});
                i = close + 2;
            } else if (text.compare(i, 2, "]]") == 0) {
                FailAt(source_, line, "\"]]\" senza il \"[[\" che apre il collegamento");
            } else {
                current += text[i++];
            }
        }
        flush();
        // Bold must close within the same item, so it cannot run across list items or paragraphs.
        if (bold)
            FailAt(source_, line, "grassetto non chiuso: manca il secondo \"**\"");
        return spans;
    }

    // Keys are names with A–Z folded, matching SameTopicName, and Header already refuses duplicate
    // names, so each key maps to one topic. In the filling loop, find cannot return null, because
    // every span with a target was also recorded in links_ and checked just before.
    void CheckLinks() {
        std::map<std::string, const Topic*> byName;
        for (const Topic& t : topics_) {
            std::string key;
            for (char c : t.name)
                key += LowerAscii(c);
            byName[key] = &t;
        }
        auto find = [&](const std::string& name) -> const Topic* {
            std::string key;
            for (char c : name)
                key += LowerAscii(c);
            const auto it = byName.find(key);
            return it == byName.end() ? nullptr : it->second;
        };
        for (const Link& link : links_)
            if (!find(link.target))
                FailAt(source_, link.line,
                       "collegamento all'argomento inesistente \"" + link.target + "\"");
        // A link written without its own text shows the title of the topic it leads to.
        for (Topic& topic : topics_)
            for (Block& block : topic.body)
                for (Item& item : block.items)
                    for (Span& span : item.spans)
                        if (!span.target.empty() && span.text.empty())
                            span.text = find(span.target)->title;
    }

    struct Link {
        int line = 0;
        std::string target;
    };

    std::string source_;
    std::vector<Topic> topics_;
    std::vector<std::vector<RawBlock>> raw_; // per topic, until EndTopic converts it
    std::vector<Link> links_;
    bool expectTitle_ = false;
    bool open_ = false;
};

} // namespace

// Names must have equal length and match after folding A–Z. For example, "Somma" and "SOMMA"
// match, but non-ASCII bytes must match exactly.
bool SameTopicName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

HelpFile HelpFile::Parse(std::string_view text, const std::string& sourceName) {
    HelpFile file;
    file.topics_ = Parser(sourceName).Run(text);
    return file;
}

// The reasons are worded for the help file, and any errno not listed becomes a generic read error
// rather than the system's text.
HelpFile HelpFile::Load(const std::filesystem::path& path) {
    std::string bytes;
    std::string reason;
    switch (const int failure = ReadRegularFile(path.string(), bytes)) {
    case 0:
        return Parse(bytes, path.string());
    case ENOENT:
        reason = "il file non esiste";
        break;
    case EISDIR:
        reason = "al suo posto c'è una cartella";
        break;
    case kNotAFile: // a pipe would keep the help window waiting for ever
        reason = "il nome non indica un file";
        break;
    default:
        reason = failure == EACCES || failure == EPERM ? "il file non si lascia leggere"
                                                       : "errore di lettura";
        break;
    }
    throw Error("Impossibile aprire il file della guida \"" + path.string() + "\": " + reason +
                ".");
}

// 0 means "no context number", so it never matches, even though every topic written with "-"
// stores 0.
const Topic* HelpFile::FindContext(int context) const {
    if (context == 0)
        return nullptr;
    for (const Topic& topic : topics_)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

const Topic* HelpFile::FindTopic(std::string_view name) const {
    for (const Topic& topic : topics_)
        if (SameTopicName(topic.name, name))
            return &topic;
    return nullptr;
}

// Builds programFolder/HELP/AIUTO.HLP. A part missing under its exact spelling is looked for
// case-insensitively among the entries of the folder reached so far. Once a part is not found,
// found stays false and the remaining parts are appended as spelled, so a path is returned whether
// it exists or not. For example, a folder "help" holding "aiuto.hlp" gives
// programFolder/help/aiuto.hlp.
std::filesystem::path HelpFilePath(const std::filesystem::path& programFolder) {
    std::filesystem::path current = programFolder;
    bool found = true;
    for (const char* part : {"HELP", "AIUTO.HLP"}) {
        std::error_code ec;
        std::filesystem::path next = current / part;
        if (found && !std::filesystem::exists(next, ec)) {
            found = false;
            // An error while listing the folder ends the search quietly, leaving the part as
            // spelled.
            for (std::filesystem::directory_iterator it(current, ec), end; !ec && it != end;
                 it.increment(ec)) {
                if (SameTopicName(it->path().filename().string(), part)) {
                    next = it->path();
                    found = true;
                    break;
                }
            }
        }
        current = next;
    }
    return current;
}

} // namespace velcaro::help
