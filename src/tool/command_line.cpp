#include "tool/command_line.h"

#include <cstdio>

namespace noxa::tool {

std::optional<int> ParseOrExit(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                               int minimumPositional) {
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  parser.addOption(help);
  QStringList withProgram = arguments;
  withProgram.prepend("noxatool " + name);
  if (!parser.parse(withProgram)) {
    std::fprintf(stderr, "noxatool %s: %s\n\n%s", qPrintable(name), qPrintable(parser.errorText()),
                 qPrintable(parser.helpText()));
    return 2;
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    return 0;
  }
  if (parser.positionalArguments().size() < minimumPositional) {
    std::fprintf(stderr, "noxatool %s: missing arguments\n\n%s", qPrintable(name), qPrintable(parser.helpText()));
    return 2;
  }
  return std::nullopt;
}

void ReportError(const QString& file, const QString& what) {
  std::fprintf(stderr, "noxatool: %s: %s\n", qPrintable(file), qPrintable(what));
}

}  // namespace noxa::tool
