# Extra build steps of src/plotdev/: cairo and pango (through fontconfig)
# for the publication pictures and pages (plotdev/publication_canvas.h).
find_package(PkgConfig REQUIRED)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo-pdf cairo-png fontconfig)
target_link_libraries(tonark_plotdev PUBLIC PkgConfig::PANGOCAIRO)
