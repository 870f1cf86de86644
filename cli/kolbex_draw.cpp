// kolbex-draw: the diagrams of kolbex-calc --plots and the zoning profiles of kolbex-calc --profiles. A
// program of its own, so that kolbex-calc itself never loads the toolkit: it calculates without Qt, and
// only drawing starts a (display-less) Qt application.
//
//   kolbex-draw [--one-colour] [--sample-rule RULE] DATA_FOLDER OUT_FOLDER
//   kolbex-draw --profiles TABLE OUT_FOLDER
//
// The first renders the seventeen diagrams from the data files in DATA_FOLDER into OUT_FOLDER as SVG and
// PNG, each rock sample (read from Sample No by RULE, as kolbex-calc --sample-rule takes it) in its own
// colour and marker, or all in one colour. The second draws each profile of a profile table (as
// kolbex-calc writes it) with at least three analyses into OUT_FOLDER as "profile_<name>.svg" and ".png".
// Nothing goes to standard output, which kolbex-calc may be writing its results to.

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "results/ui/profile_plot.h"
#include "results/ui/ternary_plot.h"

namespace {

constexpr std::string_view usage =
    "usage: kolbex-draw [--one-colour] [--sample-rule RULE] DATA_FOLDER OUT_FOLDER\n"
    "       kolbex-draw --profiles TABLE OUT_FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  kolbex::results::TernaryStyle style{true, {}};
  std::string profiles;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--one-colour") {
      style.by_sample = false;
    } else if (a == "--sample-rule" && i + 1 < argc) {
      const auto rule = kolbex::thermometry::sample_rule_named(argv[++i]);
      if (!rule) {
        std::cerr << "kolbex-draw: --sample-rule needs upto:CHARS, prefix:N or whole\n";
        return 2;
      }
      style.rule = *rule;
    } else if (a == "--profiles" && i + 1 < argc) {
      profiles = argv[++i];
    } else {
      folders.emplace_back(a);
    }
  }
  if (folders.size() != (profiles.empty() ? 2u : 1u)) {
    std::cerr << usage;
    return 2;
  }
  // Qt's warnings (a runtime folder not set, a font substituted) tell a kolbex-calc user nothing; its
  // failures still do.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::cerr << "kolbex-draw: " << text.toStdString() << '\n';
  });
  // Drawing needs no display: the offscreen platform unless another is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QGuiApplication application(qt_argc, qt_argv);
  std::string error;
  if (!profiles.empty()) {
    int drawn = 0;
    if (!kolbex::results::render_profiles(profiles, folders[0], 3, drawn, error)) {
      std::cerr << "kolbex-calc: --profiles " << error << '\n';
      return 1;
    }
    return 0;
  }
  if (!kolbex::results::render_all_diagrams(folders[0], folders[1], error, style)) {
    std::cerr << "kolbex-calc: --plots " << error << '\n';
    return 1;
  }
  return 0;
}
