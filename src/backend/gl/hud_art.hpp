#pragma once

#include <glm/vec4.hpp>

#include "backend/gl/quad_batch.hpp"
#include "backend/gl/ui_layout.hpp"
#include "bomb/requiremet_cell.hpp"

namespace sw {

// What the requirement cells show beyond their colour and number: the colour's symbol in a
// corner; for black, a red frame and a skull in place of a number, as black is the one colour
// never to cut; a tick in place of a finished cell's "0"; and, while a mistake shows, red over
// the cell with a cross.
void AddCellArt(const RequiremetCell& cell, const UiRect& rect, double now, QuadBatch& batch);

// A reward star filling the rectangle's square: a long four-pointed sparkle over a short one
// turned by an eighth of a turn, on a darker rim.
void AddStar(const UiRect& rect, const glm::vec4& color, QuadBatch& batch);

// The colour a cell's amount is drawn in, readable on the cell's colour, or false when the
// cell shows a picture in its place.
bool CellAmountColor(const RequiremetCell& cell, double now, glm::vec4& color);

}  // namespace sw
