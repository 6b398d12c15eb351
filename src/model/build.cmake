# Extra build step of src/model/: MINPACK (Debian's libcminpack-dev) for the
# fit's second chance.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMINPACK REQUIRED IMPORTED_TARGET cminpack)
target_link_libraries(tonark_model PUBLIC PkgConfig::CMINPACK)
