#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <filesystem>
#include <vector>

#include "results/diagram_commands.h"
#include "results/diagram_data.h"
#include "results/sample_colours.h"
#include "thermometry/partner_analysis.h"

class QPainter;

namespace kolbex::results {

// A sample's colour, and its marker of radius `r` centred on `at`, filled with the colour (the cross and
// plus are stroked); every plot draws its samples and series with these.
QColor style_colour(const SampleStyle& style);
void draw_marker(QPainter& painter, QPointF at, double r, const SampleStyle& style);

// How a diagram's points are drawn: all in one colour, or each rock sample in its own colour and marker
// (in the order the samples first appear) with a legend naming them. The sample of a point is read from
// its Sample No by `rule`, as the pairing reads it. A diagram that colours its points by a fourth value
// keeps that colouring either way.
struct TernaryStyle {
  bool by_sample = false;
  thermometry::SampleRule rule{};
};

// Draws a diagram into `area`: the caption as title, the reference and the subtitle under it, an
// equilateral ternary with a 10 % grid and tick labels, the apex labels, the fields, the points and a line
// that counts them (or says that there is no data file); with fields, a legend under the triangle saying
// what rocks each field stands for and after whom; with points by sample, a legend of the samples in the
// triangle's upper left corner. Every text stays inside `area`: a label too long for its place is drawn
// smaller. Where each point landed goes to `positions`, and where each text landed to `text_boxes`.
void paint_ternary(QPainter& painter, const QRectF& area, const DiagramCommand& diagram,
                   const DiagramData& data, std::vector<QPointF>* positions = nullptr,
                   std::vector<QRectF>* text_boxes = nullptr, const TernaryStyle& style = {});

// A diagram as an image of a size, and written as a PNG (1350 x 1290) or an SVG (900 x 860) file.
QImage diagram_image(const DiagramCommand& diagram, const DiagramData& data, QSize size,
                     const TernaryStyle& style = {});
bool write_diagram_png(const QString& path, const DiagramCommand& diagram, const DiagramData& data,
                       const TernaryStyle& style = {});
bool write_diagram_svg(const QString& path, const DiagramCommand& diagram, const DiagramData& data,
                       const TernaryStyle& style = {});

// Renders every diagram from the data files in `data_folder` into `out_folder` as "<template>.svg" and
// ".png". False with the reason when a file cannot be written.
bool render_all_diagrams(const std::filesystem::path& data_folder, const std::filesystem::path& out_folder,
                         std::string& error, const TernaryStyle& style = {});

// The name of a diagram's files: its template name without ".grf".
QString diagram_file_stem(const DiagramCommand& diagram);

}  // namespace kolbex::results
