// The plot layer in one include: state, set-up and pages, coordinates, pens
// and shapes, point picking, device choice, stroke text.
#pragma once

#include "plotdev/pick_point.h"
#include "plotdev/plot_coordinates.h"
#include "plotdev/plot_device.h"
#include "plotdev/plot_pen.h"
#include "plotdev/plot_setup.h"
#include "plotdev/plot_state.h"
#include "plotdev/plot_text.h"
