// Pair with Garnets and Sample, Position and Pressure: the rule of the sample changes the samples the
// preview finds, a pressure that is no number above 0 keeps OK disabled, and the fields of selected rows
// are set only where edited.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "entry/ui/garnet_context_dialog.h"
#include "entry/ui/pairing_dialog.h"

namespace {

using kolbex::entry::GarnetContextDialog;
using kolbex::entry::PairingDialog;
using kolbex::results::PairingGarnet;
using kolbex::results::PairingOptions;
using kolbex::thermometry::GarnetContext;
using kolbex::thermometry::PartnerAnalysis;
using kolbex::thermometry::Position;
namespace thermometry = kolbex::thermometry;

// The example biotite of PET (E. Dachs, Computers & Geosciences 24 (1998) 219-235, file "gtb"), wt%: a
// biotite that can serve.
PartnerAnalysis biotite(const char* label, const char* pair_key = "") {
  PartnerAnalysis a;
  a.label = label;
  a.mineral = thermometry::PartnerMineral::biotite;
  a.pair_key = pair_key;
  a.oxides.SiO2 = 36.31, a.oxides.TiO2 = 1.43, a.oxides.Al2O3 = 19.74, a.oxides.FeO = 18.35;
  a.oxides.MnO = 0.12, a.oxides.MgO = 10.04, a.oxides.CaO = 0.11, a.oxides.Na2O = 0.28, a.oxides.K2O = 7.9;
  return a;
}

std::vector<PairingGarnet> garnets() { return {{1, "A_g1", {}}, {2, "A_g2", {}}, {3, "B-1_g", {}}}; }
// Two biotites of the samples above and a third whose pair key no garnet has.
std::vector<PartnerAnalysis> partners() {
  return {biotite("A_bt1"), biotite("B-1_bt"), biotite("C_bt", "k9")};
}

template <class T>
T* child(const QObject& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  if (!found) qWarning("no %s", name);
  return found;
}

QPushButton* ok(const QDialog& dialog) {
  return child<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
}

// The samples table as "sample garnets Bt Cpx Opx paired" lines.
QStringList samples(const PairingDialog& dialog) {
  const auto* table = child<QTableWidget>(dialog, "samplesTable");
  QStringList rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
    rows << cells.join(QLatin1Char(' '));
  }
  return rows;
}

QString text(const QDialog& dialog, const char* label) { return child<QLabel>(dialog, label)->text(); }

// Each context as "sample|position|pair key|P", so that a failure shows them.
QStringList shown(const std::vector<GarnetContext>& contexts) {
  QStringList lines;
  for (const GarnetContext& c : contexts)
    lines << QStringLiteral("%1|%2|%3|%4")
                 .arg(QString::fromStdString(c.sample),
                      QString::fromStdString(std::string(thermometry::position_name(c.position))),
                      QString::fromStdString(c.pair_key),
                      std::isnan(c.P) ? QStringLiteral("none") : QString::number(c.P));
  return lines;
}

void retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

}  // namespace

class PairingDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The default rule cuts the Sample No at "_" or a blank. The rule chosen is the preview's at once: the
  // first character makes B-1_g and B-1_bt sample "B"; the whole Sample No gives each analysis a sample of
  // its own, so nothing pairs.
  void ruleChangesThePreview() {
    PairingDialog dialog(garnets(), partners(), PairingOptions{});
    dialog.show();
    QVERIFY(child<QRadioButton>(dialog, "separatorsButton")->isChecked());
    QCOMPARE(child<QLineEdit>(dialog, "separatorsEdit")->text(), QStringLiteral("_\u2423"));
    QCOMPARE(text(dialog, "ruleSaid"),
             QStringLiteral("Rock sample: the start of Sample No up to the first \"_\" or blank."));
    QCOMPARE(samples(dialog), (QStringList{"A 2 1 0 0 2", "B-1 1 1 0 0 1", "C 0 1 0 0 0"}));
    QCOMPARE(text(dialog, "pairingSaid"),
             QStringLiteral("3 garnets paired: 3 with biotite, 1 analysis each."));
    const auto* notes = child<QListWidget>(dialog, "notesList");
    QCOMPARE(notes->count(), 1);
    QCOMPARE(notes->item(0)->text(),
             QStringLiteral("partner 3 (C_bt) not paired: no garnet has its pair key \"k9\""));
    QCOMPARE(text(dialog, "notesHeading"), QStringLiteral("Left out (1):"));

    // Typing the count chooses its rule.
    auto* spin = child<QSpinBox>(dialog, "prefixSpin");
    spin->setValue(1);
    QVERIFY(child<QRadioButton>(dialog, "prefixButton")->isChecked());
    QCOMPARE(text(dialog, "ruleSaid"), QStringLiteral("Rock sample: the first 1 character of Sample No."));
    QCOMPARE(samples(dialog), (QStringList{"A 2 1 0 0 2", "B 1 1 0 0 1", "C 0 1 0 0 0"}));
    QCOMPARE(dialog.options().rule.prefix, std::size_t{1});
    QVERIFY(!dialog.options().rule.whole);

    child<QRadioButton>(dialog, "wholeButton")->click();
    QCOMPARE(samples(dialog), (QStringList{"A_bt1 0 1 0 0 0", "A_g1 1 0 0 0 0", "A_g2 1 0 0 0 0",
                                           "B-1_bt 0 1 0 0 0", "B-1_g 1 0 0 0 0", "C_bt 0 1 0 0 0"}));
    QCOMPARE(text(dialog, "pairingSaid"),
             QStringLiteral("None of 3 garnets paired: no usable partner analysis in their samples."));
    QVERIFY(dialog.options().rule.whole);

    // A separator typed: "-" cuts B-1_g at "B"; a blank typed shows as the sign and counts as a blank.
    auto* separators = child<QLineEdit>(dialog, "separatorsEdit");
    separators->setFocus();
    separators->end(false);
    QTest::keyClicks(separators, QStringLiteral("- "));
    QVERIFY(child<QRadioButton>(dialog, "separatorsButton")->isChecked());
    QCOMPARE(separators->text(), QStringLiteral("_\u2423-\u2423"));
    QCOMPARE(dialog.options().rule.separators, std::string("_ - "));
    QCOMPARE(samples(dialog), (QStringList{"A 2 1 0 0 2", "B 1 1 0 0 1", "C 0 1 0 0 0"}));
  }

  // Both dialogs fit a 1366 x 768 laptop, panels aside, however long the preview's lists grow.
  void fitALaptopScreen() {
    std::vector<PairingGarnet> many;
    std::vector<PartnerAnalysis> keyed;
    for (int i = 0; i < 300; ++i) {
      many.push_back({i + 1, "S" + std::to_string(i) + "_g", {}});
      keyed.push_back(biotite(("S" + std::to_string(i) + "_bt").c_str(), "no garnet's key"));
    }
    PairingDialog pairing(many, keyed, PairingOptions{});
    QCOMPARE(child<QTableWidget>(pairing, "samplesTable")->rowCount(), 300);
    QCOMPARE(child<QListWidget>(pairing, "notesList")->count(), 300);
    GarnetContextDialog context({{}, {}}, 2);
    for (const QDialog* dialog :
         {static_cast<const QDialog*>(&pairing), static_cast<const QDialog*>(&context)}) {
      const QSize least = dialog->minimumSizeHint();
      QVERIFY2(least.width() <= 1300 && least.height() <= 680, qPrintable(dialog->windowTitle()));
    }
  }

  // A rock sample given to an analysis wins over its Sample No.
  void givenSampleWins() {
    std::vector<PairingGarnet> g = garnets();
    g[2].context.sample = "A";
    PairingDialog dialog(g, partners(), PairingOptions{});
    dialog.show();
    QCOMPARE(samples(dialog), (QStringList{"A 3 1 0 0 3", "B-1 0 1 0 0 0", "C 0 1 0 0 0"}));
  }

  // The dialog opens on the options given.
  void opensOnTheOptionsGiven() {
    PairingOptions given;
    given.rule.prefix = 3;
    given.pressure = 7.25;
    given.iron = thermometry::PyroxeneIron::all_ferrous;
    PairingDialog dialog(garnets(), partners(), given);
    QVERIFY(child<QRadioButton>(dialog, "prefixButton")->isChecked());
    QCOMPARE(child<QSpinBox>(dialog, "prefixSpin")->value(), 3);
    QCOMPARE(child<QLineEdit>(dialog, "pressureEdit")->text(), QStringLiteral("7.25"));
    QVERIFY(child<QCheckBox>(dialog, "allFerrousCheck")->isChecked());
    QCOMPARE(dialog.options().rule, given.rule);
    QCOMPARE(dialog.options().pressure, 7.25);
    QVERIFY(dialog.options().iron == thermometry::PyroxeneIron::all_ferrous);
  }

  // Only a number above 0 is a pressure; while the field holds anything else OK is disabled and a message
  // says why. An empty field is no pressure, and the pairs without their own then give no temperatures.
  void pressureRefusesWhatIsNoPressure() {
    PairingDialog dialog(garnets(), partners(), PairingOptions{});
    dialog.show();
    auto* edit = child<QLineEdit>(dialog, "pressureEdit");
    auto* message = child<QLabel>(dialog, "pressureMessage");
    QVERIFY(ok(dialog)->isEnabled());
    QVERIFY(std::isnan(dialog.options().pressure));
    QCOMPARE(text(dialog, "pressureSaid"),
             QStringLiteral("Of 3 pairs: 3 without a pressure (no temperatures)."));
    struct Case {
      const char* typed;
      const char* refusal;
    };
    const Case cases[] = {
        {"abc", "The pressure \"abc\" is not a number."},
        {"-2", "The pressure must be above 0 kbar."},
        {"0", "The pressure must be above 0 kbar."},
        {"6,5", "Write the pressure with a decimal point: 6.5, not 6,5."},
        {"6.5 kbar", "The pressure \"6.5 kbar\" is not a number."},
    };
    for (const Case& c : cases) {
      retype(edit, QString::fromLatin1(c.typed));
      QVERIFY2(!ok(dialog)->isEnabled(), c.typed);
      QVERIFY2(message->isVisibleTo(&dialog), c.typed);
      QCOMPARE(message->text(), QString::fromLatin1(c.refusal));
    }
    retype(edit, QStringLiteral(" 6.5 "));
    QVERIFY(ok(dialog)->isEnabled());
    QVERIFY(!message->isVisibleTo(&dialog));
    QCOMPARE(dialog.options().pressure, 6.5);
    QCOMPARE(text(dialog, "pressureSaid"), QStringLiteral("Of 3 pairs: 3 with the pressure above."));
    retype(edit, QString());
    QVERIFY(ok(dialog)->isEnabled());
    QVERIFY(std::isnan(dialog.options().pressure));
  }

  void checkBoxSetsThePyroxeneIron() {
    PairingDialog dialog(garnets(), partners(), PairingOptions{});
    dialog.show();
    auto* check = child<QCheckBox>(dialog, "allFerrousCheck");
    QVERIFY(!check->isChecked());
    QVERIFY(dialog.options().iron == thermometry::PyroxeneIron::charge_balance);
    check->click();
    QVERIFY(dialog.options().iron == thermometry::PyroxeneIron::all_ferrous);
    check->click();
    QVERIFY(dialog.options().iron == thermometry::PyroxeneIron::charge_balance);
  }

  // Fields the rows share start with their value; the others start blank as "(differs)" and each row keeps
  // its own value unless the field is edited. An edited field is set in every row, a blank edit clearing it.
  void contextKeepsDifferingFieldsUnlessEdited() {
    const std::vector<GarnetContext> given = {
        {"G083", Position::rim, "k1", thermometry::no_pressure},
        {"G083", Position::core, "k2", 6.0},
        {"G083", Position::rim, "", 6.0},
    };
    GarnetContextDialog dialog(given, 3);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sample, Position and Pressure of 3 Rows"));
    auto* sample = child<QLineEdit>(dialog, "sampleEdit");
    auto* position = child<QComboBox>(dialog, "positionBox");
    auto* key = child<QLineEdit>(dialog, "pairKeyEdit");
    auto* pressure = child<QLineEdit>(dialog, "pressureEdit");
    QCOMPARE(sample->text(), QStringLiteral("G083"));
    QCOMPARE(position->currentText(), QStringLiteral("(differs)"));
    QCOMPARE(key->text(), QString());
    QCOMPARE(key->placeholderText(), QStringLiteral("(differs)"));
    QCOMPARE(pressure->text(), QString());
    QCOMPARE(pressure->placeholderText(), QStringLiteral("(differs)"));
    QCOMPARE(shown(dialog.contexts()), shown(given));  // nothing edited, nothing changed

    retype(sample, QStringLiteral("G084 "));
    position->setCurrentIndex(position->findText(QStringLiteral("inclusion")));
    retype(pressure, QStringLiteral("8"));
    QCOMPARE(shown(dialog.contexts()),
             (QStringList{"G084|inclusion|k1|8", "G084|inclusion|k2|8", "G084|inclusion||8"}));

    // The pair key emptied by an edit is cleared in every row; "(differs)" again keeps each position.
    retype(key, QStringLiteral("x"));
    QTest::keyClick(key, Qt::Key_Backspace);
    QCOMPARE(key->placeholderText(), QStringLiteral("(none)"));
    position->setCurrentIndex(position->findText(QStringLiteral("(differs)")));
    QCOMPARE(shown(dialog.contexts()), (QStringList{"G084|rim||8", "G084|core||8", "G084|rim||8"}));
  }

  // One row: its fields start with its values. A refused pressure disables OK; an emptied one is none.
  void contextPressureRefusedOrCleared() {
    GarnetContextDialog dialog({{"", Position::matrix, "", 5.5}}, 1);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sample, Position and Pressure of 1 Row"));
    auto* position = child<QComboBox>(dialog, "positionBox");
    auto* pressure = child<QLineEdit>(dialog, "pressureEdit");
    QCOMPARE(position->currentText(), QStringLiteral("matrix"));
    QCOMPARE(position->findText(QStringLiteral("(differs)")), -1);
    QCOMPARE(pressure->text(), QStringLiteral("5.5"));
    for (const char* typed : {"abc", "-2"}) {
      retype(pressure, QString::fromLatin1(typed));
      QVERIFY2(!ok(dialog)->isEnabled(), typed);
      QVERIFY2(child<QLabel>(dialog, "pressureMessage")->isVisibleTo(&dialog), typed);
    }
    retype(pressure, QString());
    QVERIFY(ok(dialog)->isEnabled());
    QCOMPARE(shown(dialog.contexts()), QStringList{"|matrix||none"});
  }
};

QTEST_MAIN(PairingDialogTest)
#include "pairing_dialog_test.moc"
