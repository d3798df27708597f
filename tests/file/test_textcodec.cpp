// The charset, the byte-order marks, the NUL and the line ends of the data file's text.
#include "core/TextCodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test class: each private slot is a test, and a slot named X_data fills a table whose columns
// X reads with QFETCH, so X runs once per row. It is run through RunTextCodecTests below rather
// than QTEST_MAIN, so it can share one main with the other text-format suites.
class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a charset name, the text and the exact bytes Encode must return. In
    // single-byte charsets each character that cannot be held becomes one "?". In "€😀ż" the emoji
    // is two UTF-16 units yet yields a single "?", so three characters give three bytes.
    void encode_data() {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString polish = QStringLiteral("zażółć");
        QTest::newRow("UTF-8 gets the mark")
            << QByteArray("UTF-8") << polish << "\xEF\xBB\xBF" + polish.toUtf8();
        // A name spelled differently still selects UTF-8 and still gets the mark.
        QTest::newRow("utf8 spelled otherwise") << QByteArray("utf8") << QStringLiteral("😀")
                                                << "\xEF\xBB\xBF" + QStringLiteral("😀").toUtf8();
        QTest::newRow("ISO-8859-2")
            << QByteArray("ISO-8859-2") << polish << QByteArray::fromHex("7a61bff3b3e6");
        QTest::newRow("ISO-8859-2, unmappable become ?")
            << QByteArray("ISO-8859-2") << QStringLiteral("€😀ż") << QByteArray("??\xBF");
        // A SUB already in the text is written as its own byte, while the euro beside it still
        // becomes "?".
        QTest::newRow("a real SUB character stays")
            << QByteArray("ISO-8859-2") << QStringLiteral("\x1A€") << QByteArray("\x1A?");
        QTest::newRow("ISO-8859-1")
            << QByteArray("ISO-8859-1") << QStringLiteral("äż") << QByteArray("\xE4?");
        QTest::newRow("windows-1250")
            << QByteArray("windows-1250") << QStringLiteral("€ś") << QByteArray("\x80\x9C");
        QTest::newRow("ASCII") << QByteArray("ANSI_X3.4-1968") << QStringLiteral("aż")
                               << QByteArray("a?");
        // Empty text under UTF-8 still yields the mark alone. No single-byte row gets a mark.
        QTest::newRow("empty text under UTF-8")
            << QByteArray("UTF-8") << QString() << QByteArray("\xEF\xBB\xBF");
    }

    void encode() {
        QFETCH(QByteArray, charset);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TextCodec(charset).Encode(text), bytes);
    }

    // Text appended piece by piece with one encoder comes out as the whole text encoded at
    // once: a character the charset cannot hold is "?" in every piece, not only in the first.
    void encodeInPieces_data() {
        // Each unmappable character sits in a different piece here, so a substitution that stopped
        // after the first piece would show. The CR LF pairs pass through unchanged.
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ISO-8859-2")
            << QByteArray("ISO-8859-2") << QStringList{u"€a\r\n"_s, u"ż€\r\n"_s, u"b😀"_s}
            << QByteArray("?a\r\n\xBF?\r\nb?");
        QTest::newRow("ASCII") << QByteArray("ANSI_X3.4-1968") << QStringList{u"ż"_s, u"ż"_s}
                               << QByteArray("??");
        // In UTF-8 the encoder writes no mark; the mark comes only from Mark() or Encode, as the
        // last check of the test ties together.
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << QStringList{u"ż"_s, u"a"_s, u"ż"_s}
                               << QByteArray("\xC5\xBC"
                                             "a"
                                             "\xC5\xBC");
    }

    void encodeInPieces() {
        QFETCH(QByteArray, charset);
        QFETCH(QStringList, pieces);
        QFETCH(QByteArray, bytes);
        // The codec is declared before the encoder that is built from it, and both live to the end
        // of the test.
        const TextCodec codec(charset);
        TextEncoder encoder(codec);
        QByteArray out;
        for (const QString& piece : pieces)
            encoder.Append(out, piece);
        QCOMPARE(out, bytes);
        // Encode of the joined text must equal Mark() followed by the pieces' bytes, so the
        // piecewise path and the one-shot path cannot drift apart.
        QCOMPARE(codec.Mark() + out, codec.Encode(pieces.join(QString())));
    }

    // A leading mark chooses the decoding over the configured charset, and without one the charset
    // rules. Only the first mark is dropped, and decoding stops at the first NUL.
    void decode_data() {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString polish = QStringLiteral("zażółć");
        const QByteArray latin2 = QByteArray::fromHex("7a61bff3b3e6");
        QTest::newRow("UTF-8 mark under ISO-8859-2")
            << QByteArray("ISO-8859-2") << "\xEF\xBB\xBF" + polish.toUtf8() << polish;
        QTest::newRow("UTF-16 LE mark")
            << QByteArray("ISO-8859-2") << QByteArray::fromHex("fffe7a0004010a00") << u"zĄ\n"_s;
        QTest::newRow("UTF-16 BE mark")
            << QByteArray("UTF-8") << QByteArray::fromHex("feff007a0104000a") << u"zĄ\n"_s;
        QTest::newRow("no mark, ISO-8859-2") << QByteArray("ISO-8859-2") << latin2 << polish;
        QTest::newRow("no mark, UTF-8") << QByteArray("UTF-8") << polish.toUtf8() << polish;
        QTest::newRow("a second mark is text") << QByteArray("UTF-8")
                                               << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                             "a")
                                               << QStringLiteral("\uFEFFa");
        // The length 5 keeps the NUL and "cd" in the array. Without it the constructor stops at
        // the NUL, and the row would pass without testing anything.
        QTest::newRow("NUL ends the text")
            << QByteArray("UTF-8") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
        // In UTF-16 the text ends at the NUL code unit, so only "a" comes out.
        QTest::newRow("UTF-16 NUL ends the text")
            << QByteArray("UTF-8") << QByteArray::fromHex("fffe610000006200")
            << QStringLiteral("a");
    }

    void decode() {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(TextCodec(charset).Decode(bytes), text);
    }

    // CR, LF and CR LF each end a line. A break at the very end adds no empty line, yet an empty
    // line between breaks counts. Only a CR directly followed by an LF is one break: "a\r\r\nb" is
    // a lone CR and then a CR LF, giving "a", "", "b".
    void splitLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("no break") << QStringLiteral("a") << QStringList{u"a"_s};
        QTest::newRow("break at the end adds no line")
            << QStringLiteral("a\r\n") << QStringList{u"a"_s};
        QTest::newRow("empty line between breaks counts")
            << QStringLiteral("a\r\n\r\n") << QStringList{u"a"_s, u""_s};
        QTest::newRow("CR LF, lone CR, lone LF")
            << QStringLiteral("a\rb\nc\r\nd") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
        QTest::newRow("a lone break is one empty line")
            << QStringLiteral("\n") << QStringList{u""_s};
        QTest::newRow("LF CR is two breaks")
            << QStringLiteral("a\n\rb") << QStringList{u"a"_s, u""_s, u"b"_s};
        QTest::newRow("CR CR LF is two breaks")
            << QStringLiteral("a\r\r\nb") << QStringList{u"a"_s, u""_s, u"b"_s};
    }

    void splitLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList got;
        // Lines arrive as QStringView, so each is copied into a QString before it is collected.
        for (const QStringView line : SplitLines(text))
            got << line.toString();
        QCOMPARE(got, lines);
    }
};

// main passes its own arguments on. qExec returns nonzero when any test fails, and main folds that
// into its exit code with the other suites.
int RunTextCodecTests(int argc, char** argv) {
    TestTextCodec test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_textcodec.moc"
