/*
 * Table-driven Qt tests for CellMatcher, which takes find and replace text plus case, whole-cell
 * and regular-expression switches, and tells whether a cell matches and what it becomes after
 * replacement. Rows cover Unicode case folding, including characters whose lower case has a
 * different length or lies beyond 16 bits. They also cover plain and expression replacement, and
 * the problems reported for broken input. Each slot builds one matcher per row and calls
 * CellMatches, ReplaceInText or replaced on it.
 */
#include "edit/cellmatcher.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Builds the parameters from one row; regularExpression defaults to off so plain-text rows can
// leave it out.
FindParameters parameters(const QString &find, const QString &replace, bool matchCase, bool wholeCell,
    bool regularExpression = false)
{
    FindParameters p;
    p.findText = find;
    p.replaceText = replace;
    p.matchCase = matchCase;
    p.wholeCell = wholeCell;
    p.regularExpression = regularExpression;
    return p;
}

// One unit in the cell lowers to two units here, so rows using it check that matches still line up
// with the cell's own positions.
const QString dottedI = u"i\u0307"_s; // the lower case of U+0130, two units
// A Deseret capital and small letter, each a surrogate pair, for case folding outside the first 64
// K.
const QString deseretCapital = u"\U00010400"_s;
const QString deseretSmall = u"\U00010428"_s;

} // namespace

class TestCellMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<bool>("expected");

        QTest::newRow("Cyrillic without case, whole cell")
            << u"первый"_s << u"ПЕРВЫЙ"_s << false << true << false << true;
        QTest::newRow("Cyrillic with case") << u"первый"_s << u"ПЕРВЫЙ"_s << true << false << false << false;
        QTest::newRow("with case, at the end of a cell")
            << u"HD"_s << u"Первый канал HD"_s << true << false << false << true;
        QTest::newRow("with case, near misses") << u"HD"_s << u"Hd hD H"_s << true << false << false << false;
        QTest::newRow("with case, cell shorter than the find text")
            << u"HDTV"_s << u"HD"_s << true << false << false << false;
        QTest::newRow("Cyrillic inside a cell") << u"пер"_s << u"ПЕРВЫЙ"_s << false << false << false << true;
        QTest::newRow("Latin with accents") << u"école"_s << u"ÉCOLE"_s << false << true << false << true;
        QTest::newRow("whole cell is not a word")
            << u"Первый"_s << u"Первый HD"_s << false << true << false << false;
        QTest::newRow("same text, substring")
            << u"Первый"_s << u"Первый HD"_s << false << false << false << true;
        QTest::newRow("whole cell, longer find text")
            << u"первый канал"_s << u"Первый"_s << false << true << false << false;
        // An empty find text matches nothing, except that a whole-cell search for it matches an
        // empty cell.
        QTest::newRow("empty find text finds nothing")
            << QString() << u"abc"_s << false << false << false << false;
        QTest::newRow("empty find text, empty cell")
            << QString() << QString() << false << false << false << false;
        QTest::newRow("empty find text, whole cell, empty cell")
            << QString() << QString() << false << true << false << true;
        QTest::newRow("empty find text, whole cell, filled cell")
            << QString() << u"x"_s << false << true << false << false;
        QTest::newRow("numbers are text") << u"1"_s << u"12"_s << false << false << false << true;
        QTest::newRow("capital I with dot, its lower case")
            << dottedI << u"İstanbul"_s << false << false << false << true;
        // İSTANBUL lowers to a text one unit longer than istanbul, so the whole-cell search fails.
        QTest::newRow("capital I with dot is not a plain i")
            << u"istanbul"_s << u"İSTANBUL"_s << false << true << false << false;
        QTest::newRow("letters beyond 16 bits")
            << deseretSmall << u"a"_s + deseretCapital << false << false << false << true;
        QTest::newRow("letters beyond 16 bits, with case")
            << deseretSmall << deseretCapital << true << false << false << false;
        // U+212A lowers to a plain k, so the two match without case.
        QTest::newRow("Kelvin sign") << u"k"_s << u"\u212A"_s << false << true << false << true;
        QTest::newRow("far into a long cell")
            << u"первый"_s << u"udp://@239.255.255.250:1900 ПЕРВЫЙ"_s << false << false << false << true;
        // Each repetition holds texts that stop one letter short of the find text or differ in its
        // last letter, so none of them may count as a match.
        QTest::newRow("near misses in a long cell")
            << u"первый"_s << u"Перв Первы Первои "_s.repeated(3) << false << false << false << false;
        QTest::newRow("letters beyond 16 bits far into a long cell")
            << deseretSmall << u"0123456789abcdef"_s + deseretCapital << false << false << false << true;
        QTest::newRow("capital I with dot far into a long cell")
            << dottedI << u"0123456789İabcdef"_s << false << false << false << true;

        QTest::newRow("expression, Cyrillic without case")
            << u"пер.ый"_s << u"ПЕРВЫЙ канал"_s << false << false << true << true;
        QTest::newRow("expression, with case")
            << u"пер.ый"_s << u"ПЕРВЫЙ"_s << true << false << true << false;
        QTest::newRow("expression anchored by whole cell")
            << u"HD"_s << u"Первый HD"_s << false << true << true << false;
        QTest::newRow("expression filling the whole cell")
            << u".* HD"_s << u"Первый HD"_s << false << true << true << true;
        // With whole cell on, a|b must fill the cell as one alternative. Anchoring each side on
        // its own would let a at the start of ab match.
        QTest::newRow("alternatives stay inside the anchors")
            << u"a|b"_s << u"ab"_s << false << true << true << false;
        QTest::newRow("empty expression finds nothing")
            << QString() << u"abc"_s << false << false << true << false;
        QTest::newRow("empty expression, whole cell, empty cell")
            << QString() << QString() << false << true << true << true;
        // x* can match the empty string, so even an empty cell matches.
        QTest::newRow("expression matching nothing, empty cell")
            << u"x*"_s << QString() << false << false << true << true;
        // \w accepts Cyrillic letters, so character classes follow Unicode rules.
        QTest::newRow("Unicode classes") << u"^\\w+$"_s << u"Россия"_s << false << false << true << true;
    }

    void matches()
    {
        QFETCH(QString, find);
        QFETCH(QString, cell);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(bool, regularExpression);
        QFETCH(bool, expected);
        // No row here has broken input, so the matcher must report no problem before it is used.
        const CellMatcher matcher(parameters(find, QString(), matchCase, wholeCell, regularExpression));
        QVERIFY(!matcher.problem());
        QCOMPARE(matcher.CellMatches(cell), expected);
    }

    void replacements_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<QString>("expected");

        // Replacement scans the original cell once, left to right. Inserted text is not searched
        // again, and the next match starts after the previous one, so aa in aaa gives ba.
        QTest::newRow("inserted text is not searched again")
            << u"a"_s << u"aa"_s << u"aa"_s << false << false << false << u"aaaa"_s;
        QTest::newRow("every occurrence")
            << u"abc"_s << u"x"_s << u"abcabc"_s << false << false << false << u"xx"_s;
        QTest::newRow("occurrences do not overlap")
            << u"aa"_s << u"b"_s << u"aaa"_s << false << false << false << u"ba"_s;
        QTest::newRow("the rest keeps its letters")
            << u"пер"_s << u"xyz"_s << u"ПЕРВЫЙ"_s << false << false << false << u"xyzВЫЙ"_s;
        QTest::newRow("occurrences in any case")
            << u"hd"_s << u"HD"_s << u"Первый hd, Hd"_s << false << false << false << u"Первый HD, HD"_s;
        QTest::newRow("match case") << u"HD"_s << QString() << u"HD hd"_s << true << false << false
                                    << u" hd"_s;
        QTest::newRow("match case, every occurrence")
            << u"ab"_s << u"x"_s << u"abABab"_s << true << false << false << u"xABx"_s;
        QTest::newRow("numbers are text")
            << u"1"_s << u"-1"_s << u"12"_s << false << false << false << u"-12"_s;
        QTest::newRow("whole cell takes the replace text")
            << u"первый"_s << u"Второй"_s << u"ПЕРВЫЙ"_s << false << true << false << u"Второй"_s;
        QTest::newRow("empty find text changes nothing")
            << QString() << u"x"_s << u"ab"_s << false << false << false << u"ab"_s;
        // Without case, i hits both İ, whose lower case begins with i, and the plain i. Each İ is
        // replaced whole, giving xx with no leftover dot.
        QTest::newRow("capital I with dot goes whole")
            << u"i"_s << u"x"_s << u"İi"_s << false << false << false << u"xx"_s;
        QTest::newRow("letters beyond 16 bits") << deseretSmall << u"x"_s << u"a"_s + deseretCapital + u"b"_s
                                                << false << false << false << u"axb"_s;
        QTest::newRow("occurrences on both sides of a surrogate in a long cell")
            << u"hd"_s << u"-"_s << u"Первый HD 😀 канал hd и Hd"_s << false << false << false
            << u"Первый - 😀 канал - и -"_s;
        // Matches sit before, inside and after eight-unit blocks, so a search stepping through
        // blocks must still find those that straddle a block edge.
        QTest::newRow("occurrences across blocks of eight")
            << u"ab"_s << u"."_s << u"xxxxxxxAbxxxxxxaBxxxxxxxxab"_s << false << false << false
            << u"xxxxxxx.xxxxxx.xxxxxxxx."_s;

        QTest::newRow("strip a quality suffix")
            << u" ?(HD|FHD|4K)$"_s << QString() << u"Первый HD"_s << false << false << true << u"Первый"_s;
        QTest::newRow("strip a quality suffix without case")
            << u" ?(HD|FHD|4K)$"_s << QString() << u"Кино 4k"_s << false << false << true << u"Кино"_s;
        QTest::newRow("no suffix, no change")
            << u" ?(HD|FHD|4K)$"_s << QString() << u"HD Кино"_s << false << false << true << u"HD Кино"_s;
        // With groups, \1 and \2 in the replace text insert the first and second captured groups,
        // so Спорт (Эфир) becomes Эфир: Спорт.
        QTest::newRow("swap name and group") << u"(.*) \\((.*)\\)"_s << u"\\2: \\1"_s << u"Спорт (Эфир)"_s
                                             << false << true << true << u"Эфир: Спорт"_s;
        QTest::newRow("udp to rtp") << u"^udp://@"_s << u"rtp://@"_s << u"UDP://@239.1.1.1:1234"_s << false
                                    << false << true << u"rtp://@239.1.1.1:1234"_s;
        QTest::newRow("whole match") << u"\\d+"_s << u"[\\0]"_s << u"a12b3"_s << false << false << true
                                     << u"a[12]b[3]"_s;
        // In the replace text two backslashes give one, so \\1\n yields \1\n. The 1 is then no
        // group reference, and \n stays as written.
        QTest::newRow("escaped backslash")
            << u"a"_s << u"\\\\1\\n"_s << u"a"_s << false << false << true << u"\\1\\n"_s;
        // A group that took no part in the match inserts nothing.
        QTest::newRow("group that took no part")
            << u"(x)?y"_s << u"<\\1>"_s << u"y"_s << false << false << true << u"<>"_s;
        // An expression that can match empty matches at every position: before a, between a and b,
        // and after b, giving -a-b-.
        QTest::newRow("empty matches between characters")
            << u"x*"_s << u"-"_s << u"ab"_s << false << false << true << u"-a-b-"_s;
        // Whole cell anchors the expression, so HD alone does not match Первый HD, and the cell
        // stays as it was.
        QTest::newRow("anchored expression, cell outside it")
            << u"HD"_s << u"x"_s << u"Первый HD"_s << false << true << true << u"Первый HD"_s;
    }

    void replacements()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, cell);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(bool, regularExpression);
        QFETCH(QString, expected);
        const CellMatcher matcher(parameters(find, replace, matchCase, wholeCell, regularExpression));
        QVERIFY(!matcher.problem());
        QCOMPARE(matcher.ReplaceInText(cell), expected);
        // Replace All's single pass agrees with the match test and the replacement.
        QCOMPARE(matcher.replaced(cell), matcher.CellMatches(cell) ? std::optional(expected) : std::nullopt);
    }

    // Lower-casing unit by unit agrees with QString::toLower for every character of the first 64 K.
    void everyCharacterMatchesItsLowerCase()
    {
        // Runs over every unit below 0x10000 and skips surrogates, since a lone surrogate is not a
        // character.
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const QString cell = QString(QChar(char16_t(u)));
            const QString lower = cell.toLower();
            // Searches for the character's lower case in the character itself, once as the whole
            // cell and once inside a longer cell.
            const CellMatcher whole(parameters(lower, QString(), false, true));
            const CellMatcher inside(parameters(lower, QString(), false, false));
            // Long enough that the search passes over units eight at a time before it gets there.
            if (!whole.CellMatches(cell) || !inside.CellMatches(u"<0123456789"_s + cell + u">"_s))
                QFAIL(qPrintable(u"U+%1"_s.arg(uint(u), 4, 16, QChar(u'0'))));
        }
    }

    void problems_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<bool>("regularExpression");
        QTest::addColumn<int>("field"); // -1: none
        QTest::addColumn<int>("position");

        const int find = int(FindProblem::Field::Find);
        const int replace = int(FindProblem::Field::Replace);
        // Positions in these rows read as one-based. The unclosed group of (ab is reported at 4,
        // one past its three characters, and the ) of a)(b at 2.
        QTest::newRow("unclosed group") << u"(ab"_s << QString() << false << true << find << 4;
        // Anchoring for whole cell must not make broken text acceptable, and the problem still
        // points into the text as typed.
        QTest::newRow("broken, though whole once anchored")
            << u"a)(b"_s << QString() << true << true << find << 2;
        // With regular expressions off, neither field is parsed, so (ab and \5 raise nothing.
        QTest::newRow("plain text is never an expression")
            << u"(ab"_s << u"\\5"_s << false << false << -1 << 0;
        // \2 names a group that the one-group expression lacks, so the replace text is blamed at
        // its backslash, position 2.
        QTest::newRow("missing group") << u"(a)"_s << u"x\\2"_s << false << true << replace << 2;
        QTest::newRow("escaped backslash is no group") << u"(a)"_s << u"\\\\2"_s << false << true << -1 << 0;
        // \0 is the whole match and both \1 and \2 exist, so there is no problem.
        QTest::newRow("groups of the expression")
            << u"(a)(b)"_s << u"\\2\\1\\0"_s << false << true << -1 << 0;
    }

    void problems()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, wholeCell);
        QFETCH(bool, regularExpression);
        QFETCH(int, field);
        QFETCH(int, position);
        const CellMatcher matcher(parameters(find, replace, false, wholeCell, regularExpression));
        // A field below zero means the row expects no problem at all.
        QCOMPARE(matcher.problem().has_value(), field >= 0);
        if (field < 0)
            return;
        QCOMPARE(int(matcher.problem()->field), field);
        QCOMPARE(matcher.problem()->position, position);
        QVERIFY(!matcher.problem()->reason.isEmpty());
        // A broken replace text still allows searching, but a broken find text stops both
        // searching and replacing.
        QCOMPARE(matcher.canFind(), field == int(FindProblem::Field::Replace));
        QVERIFY(!matcher.canReplace());
        // A matcher that cannot work changes nothing.
        if (!matcher.canFind())
            QVERIFY(!matcher.CellMatches(u"ab"_s));
        // ReplaceInText leaves the cell unchanged whenever the matcher has a problem.
        QCOMPARE(matcher.ReplaceInText(u"ab"_s), u"ab"_s);
    }
};

QTEST_GUILESS_MAIN(TestCellMatcher)
#include "tst_cellmatcher.moc"
