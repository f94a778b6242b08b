# The Debian package of grani (cpack -G DEB in the build folder): the
# programs, their data, desktop entries, icons and manual pages under /usr,
# stripped, with Depends worked out by dpkg-shlibdeps from what the programs
# link. Included from the top-level CMakeLists.txt.
set(CPACK_PACKAGE_NAME grani)
set(CPACK_PACKAGE_VENDOR "the grani maintainers")
set(CPACK_PACKAGE_CONTACT "grani maintainers <maintainers@users.noreply.c-seed-b55439d9.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and viewer of 3D polygon models in a 16-colour window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "grani is three interactive graphics programs for 3D polygon models, as they\n"
  "were on a PC with a VGA card and a mouse: modeler, an editor with three\n"
  "projection views and a rotating view; viewer, which turns, scales, spins and\n"
  "saves a model and generates surfaces of revolution; and helpview, a help text\n"
  "viewer. playback runs them headless from a script; plnconv converts models to\n"
  "and from Wavefront OBJ, STL, glTF and the other formats assimp handles, and\n"
  "draws them as PNG.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# Directories as Debian wants them: 0755, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
