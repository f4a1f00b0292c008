/*
 * Converts filter trees to and from Russian text such as `<caption> содержит "x" И НЕ (...)`.
 * Writing walks the tree, quoting every value and joining group members with И or ИЛИ, and puts
 * parentheses around every group except a top-level AND or OR one. Reading first splits the text
 * into tokens, then Reader::readFilter parses them with an explicit stack of Frames instead of
 * recursion. НЕ binds tighter than И, and И tighter than ИЛИ, and nesting is counted against
 * maxFilterDepth along the way. Errors keep only the first failure, with a 1-based position in
 * user-visible characters and what was expected there; parseFilterText then normalizes the tree
 * and checks its depth once more.
 */
#include "filtertext.h"

#include <QStringList>
#include <array>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

// Pairs an operator with its words. The same table serves writing (operatorText) and reading
// (readOperator), so both use the same phrase.
struct OperatorWords
{
    FilterOperator op;
    QStringView text;
};

// Longer phrases first, so that "не содержит" is not read as a shorter one.
const std::array<OperatorWords, FilterOperatorCount> operatorWords { {
    { FilterOperator::NotEndsWith, u"не заканчивается на" },
    { FilterOperator::NotBeginsWith, u"не начинается с" },
    { FilterOperator::NotLike, u"не по шаблону" },
    { FilterOperator::NotIn, u"не в списке" },
    { FilterOperator::NotContains, u"не содержит" },
    { FilterOperator::NotBetween, u"не между" },
    { FilterOperator::NotBlank, u"не пусто" },
    { FilterOperator::EndsWith, u"заканчивается на" },
    { FilterOperator::BeginsWith, u"начинается с" },
    { FilterOperator::Like, u"по шаблону" },
    { FilterOperator::In, u"в списке" },
    { FilterOperator::Contains, u"содержит" },
    { FilterOperator::Between, u"между" },
    { FilterOperator::Blank, u"пусто" },
    { FilterOperator::LessOrEqual, u"<=" },
    { FilterOperator::GreaterOrEqual, u">=" },
    { FilterOperator::NotEqual, u"<>" },
    { FilterOperator::Equal, u"=" },
    { FilterOperator::Less, u"<" },
    { FilterOperator::Greater, u">" },
} };

// A linear lookup by operator; an operator missing from the table gives an empty view.
QStringView operatorText(FilterOperator op)
{
    for (const OperatorWords &entry : operatorWords) {
        if (entry.op == op)
            return entry.text;
    }
    return {};
}

QString groupWord(FilterGroupOperator op)
{
    // A negated group uses the same joining word as its plain form; filterNodeText writes НЕ in
    // front of it.
    return op == FilterGroupOperator::And || op == FilterGroupOperator::NotAnd ? u" И "_s : u" ИЛИ "_s;
}

const QString notWord = u"НЕ"_s;
const QString andWord = u"И"_s;
const QString orWord = u"ИЛИ"_s;

QString conditionText(const FilterNode &node)
{
    // For example, a two-value operator with "1" and "5" appends ` "1" и "5"`; a missing value
    // prints as "", because QList::value returns an empty string.
    QString text = columnCaption(node.column) + u' ' + operatorText(node.op).toString();
    switch (operandCount(node.op)) {
    case 0:
        break;
    case 2:
        text += u' ' + quotedFilterValue(node.values.value(0)) + u" и "_s
            + quotedFilterValue(node.values.value(1));
        break;
    case -1:
        // A list operator, with its negative count, writes all its values in parentheses, e.g.
        // ("a", "b").
        text += u" ("_s + filterValueListText(node.values) + u')';
        break;
    default:
        text += u' ' + quotedFilterValue(node.values.value(0));
    }
    return text;
}

QString childrenText(const FilterNode &group)
{
    QStringList parts;
    for (const FilterNode &child : group.children)
        parts.append(filterNodeText(child));
    // Members are joined in order; an empty group gives an empty string.
    return parts.join(groupWord(group.groupOperator));
}

// ---- reading --------------------------------------------------------------------------------------------

struct Token
{
    // Value is a quoted text; Open, Close and Comma are single characters. Every token list ends
    // with one End token, so lookahead has something to land on.
    enum class Kind { Word, Symbol, Value, Open, Close, Comma, End };
    Kind kind = Kind::End;
    QString text; // the word or symbol, or the value without quotes and escapes
    qsizetype at = 0; // index of its first character in the text
};

bool isSymbolChar(QChar c)
{
    // Only these three; tokenize builds the two-character operators from them.
    return c == u'=' || c == u'<' || c == u'>';
}

bool endsWord(QChar c)
{
    // A word runs until whitespace or a character that starts another token, so a word directly
    // followed by ="a" splits into three tokens without spaces.
    return c.isSpace() || isSymbolChar(c) || c == u'(' || c == u')' || c == u',' || c == u'"';
}

// The characters before index, counted as the user sees them: a surrogate pair is one.
qsizetype characterPosition(QStringView text, qsizetype index)
{
    // Positions are 1-based. For example, in a text of one emoji (a surrogate pair) followed by
    // "x", the x at index 2 is at position 2.
    qsizetype position = 1;
    for (qsizetype i = 0; i < index && i < text.size(); ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++position;
    }
    return position;
}

// One open parenthesis while reading (the whole text is the outermost).
struct Frame
{
    // orTerms holds AND chains already closed by ИЛИ; andTerms is the chain being read.
    std::vector<FilterNode> orTerms;
    std::vector<FilterNode> andTerms;
    int negations = 0; // НЕ before the parenthesis that opened the frame
    int pending = 0; // НЕ read before the next operand
    // The index of the opening parenthesis, used in the unmatched-parenthesis message.
    qsizetype openedAt = 0;
};

FilterNode combined(std::vector<FilterNode> terms, FilterGroupOperator op)
{
    // A single term is returned as it is, so a lone operand never becomes a one-member group.
    if (terms.size() == 1)
        return std::move(terms.front());
    return FilterNode::group(op, std::move(terms));
}

FilterNode finished(Frame &frame)
{
    // For example, A И B ИЛИ C leaves orTerms = [AND(A, B)] and andTerms = [C], giving OR(AND(A,
    // B), C).
    frame.orTerms.push_back(combined(std::move(frame.andTerms), FilterGroupOperator::And));
    return combined(std::move(frame.orTerms), FilterGroupOperator::Or);
}

FilterNode negated(FilterNode node, int times)
{
    // Each НЕ wraps once in a one-member NotAnd group, so two НЕ give two nested groups here.
    for (int i = 0; i < times; ++i)
        node = FilterNode::group(FilterGroupOperator::NotAnd, { std::move(node) });
    return node;
}

class Reader
{
public:
    explicit Reader(QStringView text)
        : m_text(text)
    { }

    // Splits the text into tokens; false after an error.
    bool tokenize()
    {
        qsizetype i = 0;
        const qsizetype size = m_text.size();
        for (;;) {
            while (i < size && m_text[i].isSpace())
                ++i;
            if (i >= size)
                break;
            const QChar c = m_text[i];
            if (c == u'(' || c == u')' || c == u',') {
                const Token::Kind kind
                    = c == u'(' ? Token::Kind::Open : (c == u')' ? Token::Kind::Close : Token::Kind::Comma);
                m_tokens.push_back({ kind, QString(c), i });
                ++i;
            } else if (c == u'"') {
                // A backslash may escape only a quote or another backslash, the two characters
                // quotedFilterValue escapes. Any other escape fails at the backslash.
                const qsizetype start = i++;
                QString value;
                for (;;) {
                    if (i >= size)
                        return fail(start, u"закрывающая кавычка значения"_s);
                    if (m_text[i] == u'"')
                        break;
                    if (m_text[i] == u'\\') {
                        if (i + 1 >= size || (m_text[i + 1] != u'"' && m_text[i + 1] != u'\\'))
                            return fail(i, u"\\\" или \\\\ после обратной косой черты"_s);
                        ++i;
                    }
                    value += m_text[i++];
                }
                ++i;
                m_tokens.push_back({ Token::Kind::Value, value, start });
            } else if (isSymbolChar(c)) {
                const qsizetype start = i++;
                // <>, <= and >= become one symbol; any other pair, such as =<, stays two tokens.
                if (i < size
                    && ((c == u'<' && (m_text[i] == u'>' || m_text[i] == u'='))
                        || (c == u'>' && m_text[i] == u'=')))
                    ++i;
                m_tokens.push_back(
                    { Token::Kind::Symbol, m_text.sliced(start, i - start).toString(), start });
            } else {
                const qsizetype start = i;
                while (i < size && !endsWord(m_text[i]))
                    ++i;
                m_tokens.push_back({ Token::Kind::Word, m_text.sliced(start, i - start).toString(), start });
            }
        }
        // End carries the text's length, so errors at the end point just past the last character.
        m_tokens.push_back({ Token::Kind::End, {}, size });
        return true;
    }

    std::optional<FilterNode> readFilter();
    std::optional<QStringList> readValueList(Token::Kind closing);

    const std::optional<FilterTextError> &error() const { return m_error; }

private:
    const Token &peek(qsizetype ahead = 0) const
    {
        // Reads past the end clamp to the End token, so multi-word lookahead never indexes out of
        // range.
        return m_tokens[size_t(std::min(m_next + ahead, qsizetype(m_tokens.size()) - 1))];
    }
    // take advances m_next even past the end, and the clamp keeps returning End.
    const Token &take() { return m_tokens[size_t(std::min(m_next++, qsizetype(m_tokens.size()) - 1))]; }
    bool isWord(const Token &token, const QString &word) const
    {
        return token.kind == Token::Kind::Word && token.text == word;
    }

    bool fail(qsizetype at, const QString &expected)
    {
        // Only the first failure is kept, so later failures from unwinding calls do not overwrite
        // it. Returning false lets tokenize return the call directly.
        if (!m_error)
            m_error = FilterTextError { characterPosition(m_text, at), expected };
        return false;
    }

    std::optional<FilterNode> readCondition();
    std::optional<FilterOperator> readOperator();
    std::optional<QString> readValue();

    QStringView m_text;
    std::vector<Token> m_tokens;
    qsizetype m_next = 0;
    std::optional<FilterTextError> m_error;
};

QString columnList()
{
    // These are exactly the captions readCondition accepts, listed in column order.
    QStringList captions;
    for (int c = GridViewGroup; c < ColumnCount; ++c)
        captions.append(columnCaption(ColumnId(c)));
    return captions.join(u", "_s);
}

QString operatorList()
{
    // This order is for the error message only; reading follows operatorWords.
    static const std::array order { FilterOperator::Equal, FilterOperator::NotEqual, FilterOperator::Less,
        FilterOperator::LessOrEqual, FilterOperator::Greater, FilterOperator::GreaterOrEqual,
        FilterOperator::Contains, FilterOperator::NotContains, FilterOperator::BeginsWith,
        FilterOperator::NotBeginsWith, FilterOperator::EndsWith, FilterOperator::NotEndsWith,
        FilterOperator::Like, FilterOperator::NotLike, FilterOperator::Between, FilterOperator::NotBetween,
        FilterOperator::In, FilterOperator::NotIn, FilterOperator::Blank, FilterOperator::NotBlank };
    QStringList texts;
    for (const FilterOperator op : order)
        texts.append(operatorText(op).toString());
    return texts.join(u", "_s);
}

// Operands and parentheses wait on a stack of open parentheses instead of the call stack, so a deeply
// nested text costs memory in proportion to its length and nothing more.
std::optional<FilterNode> Reader::readFilter()
{
    // Frame 0 stands for the whole text and is never popped. Each "(" pushes a frame and its ")"
    // pops it.
    std::vector<Frame> frames(1);
    int nesting = 0; // open parentheses and pending НЕ, all frames together
    bool expectOperand = true;
    // An empty or blank text is the empty filter, not an error.
    if (peek().kind == Token::Kind::End)
        return FilterNode();
    for (;;) {
        Frame &frame = frames.back();
        const Token &token = peek();
        if (expectOperand) {
            if (isWord(token, notWord) || token.kind == Token::Kind::Open) {
                // For example, НЕ ( counts 2. Each stays counted until its operand or parenthesis
                // is finished.
                if (++nesting > maxFilterDepth) {
                    fail(token.at, u"не больше %1 уровней вложенности"_s.arg(maxFilterDepth));
                    return std::nullopt;
                }
                take();
                if (token.kind == Token::Kind::Open) {
                    Frame opened;
                    // НЕ read before a "(" moves into the new frame, so it negates the whole
                    // parenthesis once that closes.
                    opened.negations = std::exchange(frame.pending, 0);
                    opened.openedAt = token.at;
                    frames.push_back(std::move(opened));
                } else {
                    ++frame.pending;
                }
                continue;
            }
            std::optional<FilterNode> condition = readCondition();
            if (!condition)
                return std::nullopt;
            // The pending НЕ are applied to this condition and released from the nesting count.
            nesting -= frame.pending;
            frame.andTerms.push_back(negated(std::move(*condition), std::exchange(frame.pending, 0)));
            expectOperand = false;
            continue;
        }
        if (isWord(token, andWord)) {
            take();
            expectOperand = true;
        } else if (isWord(token, orWord)) {
            take();
            // ИЛИ closes the current AND chain while И just keeps adding to it, which is what
            // makes И bind tighter.
            frame.orTerms.push_back(combined(std::exchange(frame.andTerms, {}), FilterGroupOperator::And));
            expectOperand = true;
        } else if (token.kind == Token::Kind::Close && frames.size() > 1) {
            take();
            // negations is read before finished empties the frame and pop_back destroys it, since
            // frame refers into frames.
            const int negations = frame.negations;
            FilterNode inner = finished(frame);
            frames.pop_back();
            // The parenthesis and the НЕ in front of it stop counting once it is closed.
            nesting -= negations + 1;
            frames.back().andTerms.push_back(negated(std::move(inner), negations));
        } else if (token.kind == Token::Kind::End) {
            if (frames.size() > 1) {
                // An unclosed parenthesis is reported at the end, together with the position of
                // the innermost open one.
                fail(token.at,
                    u"«)» к «(» в позиции %1"_s.arg(characterPosition(m_text, frames.back().openedAt)));
                return std::nullopt;
            }
            return finished(frame);
        } else {
            // A ")" with no open parenthesis also ends up here.
            fail(token.at, frames.size() > 1 ? u"«И», «ИЛИ» или «)»"_s : u"«И», «ИЛИ» или конец текста"_s);
            return std::nullopt;
        }
    }
}

std::optional<FilterNode> Reader::readCondition()
{
    const Token &token = take();
    int column = -1;
    if (token.kind == Token::Kind::Word) {
        // A caption must equal one Word token exactly; the first column with that caption wins.
        for (int c = GridViewGroup; c < ColumnCount && column < 0; ++c) {
            if (token.text == columnCaption(ColumnId(c)))
                column = c;
        }
    }
    if (column < 0) {
        fail(token.at, u"условие: название колонки (%1), «НЕ» или «(»"_s.arg(columnList()));
        return std::nullopt;
    }
    const std::optional<FilterOperator> op = readOperator();
    if (!op)
        return std::nullopt;
    QStringList values;
    switch (operandCount(*op)) {
    case 0:
        break;
    case 2: {
        const std::optional<QString> low = readValue();
        if (!low)
            return std::nullopt;
        // The lowercase word и separates the two values, while the uppercase И is the group
        // conjunction; the comparison is case sensitive.
        if (!isWord(peek(), u"и"_s)) {
            fail(peek().at, u"«и» между двумя значениями"_s);
            return std::nullopt;
        }
        take();
        const std::optional<QString> high = readValue();
        if (!high)
            return std::nullopt;
        values = { *low, *high };
        break;
    }
    case -1: {
        // A list operator needs its values in parentheses, e.g. в списке ("a", "b").
        if (peek().kind != Token::Kind::Open) {
            fail(peek().at, u"«(» и список значений"_s);
            return std::nullopt;
        }
        take();
        std::optional<QStringList> list = readValueList(Token::Kind::Close);
        if (!list)
            return std::nullopt;
        values = std::move(*list);
        break;
    }
    default: {
        const std::optional<QString> value = readValue();
        if (!value)
            return std::nullopt;
        values = { *value };
    }
    }
    return FilterNode::condition(ColumnId(column), *op, values);
}

std::optional<FilterOperator> Reader::readOperator()
{
    for (const OperatorWords &entry : operatorWords) {
        // Each phrase is compared word by word with the next tokens, symbols included, and the
        // first entry in table order that matches wins.
        const QList<QStringView> words = entry.text.split(u' ');
        bool found = true;
        for (qsizetype w = 0; w < words.size() && found; ++w) {
            const Token &token = peek(w);
            found = (token.kind == Token::Kind::Word || token.kind == Token::Kind::Symbol)
                && token.text == words[w];
        }
        if (found) {
            // All the phrase's tokens are consumed, so a phrase such as не пусто advances two
            // tokens.
            m_next += words.size();
            return entry.op;
        }
    }
    fail(peek().at, u"оператор: %1"_s.arg(operatorList()));
    return std::nullopt;
}

std::optional<QString> Reader::readValue()
{
    const Token &token = peek();
    // Only quoted texts are values; bare words are refused.
    if (token.kind != Token::Kind::Value) {
        fail(token.at, u"значение в двойных кавычках"_s);
        return std::nullopt;
    }
    take();
    return token.text;
}

// Values separated by commas, up to the closing token (the end of the text for a bare list).
std::optional<QStringList> Reader::readValueList(Token::Kind closing)
{
    QStringList values;
    // A closing token right away gives an empty list, e.g. в списке ().
    if (peek().kind == closing) {
        take();
        return values;
    }
    for (;;) {
        const std::optional<QString> value = readValue();
        if (!value)
            return std::nullopt;
        values.append(*value);
        const Token &token = take();
        if (token.kind == closing)
            return values;
        // After a trailing comma, the next round fails in readValue, because the closing token is
        // not a value.
        if (token.kind != Token::Kind::Comma) {
            fail(token.at, closing == Token::Kind::Close ? u"«,» или «)»"_s : u"«,» или конец текста"_s);
            return std::nullopt;
        }
    }
}

} // namespace

QString quotedFilterValue(const QString &value)
{
    QString quoted = u"\""_s;
    for (const QChar c : value) {
        // Escapes exactly what tokenize unescapes: a"b\c becomes "a\"b\\c".
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

QString filterValueListText(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted.append(quotedFilterValue(value));
    return quoted.join(u", "_s);
}

QString filterNodeText(const FilterNode &node)
{
    if (!node.isGroup())
        return conditionText(node);
    // Every negated group, NotOr included, is written as НЕ followed by its members in
    // parentheses.
    if (isNegated(node.groupOperator))
        return notWord + u" ("_s + childrenText(node) + u')';
    return u'(' + childrenText(node) + u')';
}

QString filterText(const FilterNode &root)
{
    if (root.isEmpty())
        return {};
    // Only a top-level AND or OR group drops its outer parentheses; a condition or a negated root
    // is written as a node.
    if (!root.isGroup() || isNegated(root.groupOperator))
        return filterNodeText(root);
    return childrenText(root);
}

QString FilterTextError::message() const
{
    // For example, position 5 with "значение в двойных кавычках" gives "позиция 5: ожидается
    // значение в двойных кавычках".
    return u"позиция %1: ожидается %2"_s.arg(position).arg(expected);
}

FilterTextResult parseFilterText(QStringView text)
{
    Reader reader(text);
    std::optional<FilterNode> read;
    // readFilter runs only on a text that tokenized, and the first error from either step is
    // returned.
    if (reader.tokenize())
        read = reader.readFilter();
    if (!read)
        return { FilterNode(), reader.error() };
    FilterNode root = normalizedFilter(*read);
    // Parentheses and НЕ are counted while reading; И inside ИЛИ adds a level of its own.
    if (filterDepth(root) > maxFilterDepth)
        return { FilterNode(),
            FilterTextError { 1, u"не больше %1 уровней вложенности"_s.arg(maxFilterDepth) } };
    return { std::move(root), std::nullopt };
}

std::optional<QStringList> parseFilterValueList(QStringView text)
{
    Reader reader(text);
    if (!reader.tokenize())
        return std::nullopt;
    // A bare list runs to End, so the text may hold only quoted values and commas; the reader's
    // error detail is dropped here.
    return reader.readValueList(Token::Kind::End);
}

} // namespace kanaleya
