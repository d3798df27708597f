// The date-time writer and reader, the text codec and the data file's bytes, each with explicit
// formats and charsets.
#include <QCoreApplication>

int RunRegionalFormatTests(int argc, char** argv);
int RunTextCodecTests(int argc, char** argv);
int RunDataFileBytesTests(int argc, char** argv);

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const int formats = RunRegionalFormatTests(argc, argv);
    const int codec = RunTextCodecTests(argc, argv);
    const int bytes = RunDataFileBytesTests(argc, argv);
    return formats != 0 || codec != 0 || bytes != 0 ? 1 : 0;
}
