# The installed library: libvorantel.so with its SONAME, the public
# header under include/vorantel/, a pkg-config file and a CMake package
# (find_package(Vorantel) gives Vorantel::vorantel).  The pkg-config file
# and the package find the tree relative to themselves, so an installed
# tree can be moved.  The host and the data directory have their own
# install rules (host/, data/host/).
include(CMakePackageConfigHelpers)

set(VO_CMAKE_PACKAGE_DIR lib/cmake/Vorantel)

install(TARGETS vorantel EXPORT VorantelTargets
  LIBRARY DESTINATION lib
  INCLUDES DESTINATION include)
install(FILES ${CMAKE_SOURCE_DIR}/entry/apis.hh DESTINATION include/vorantel)

# A sanitized library needs its hosts linked with the sanitizers' runtime.
if(VO_SANITIZE)
  set(VO_PC_SANITIZE " -fsanitize=address,undefined")
  target_link_options(vorantel INTERFACE -fsanitize=address,undefined)
else()
  set(VO_PC_SANITIZE "")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/vorantel.pc.in
  ${CMAKE_BINARY_DIR}/vorantel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vorantel.pc DESTINATION lib/pkgconfig)

install(EXPORT VorantelTargets NAMESPACE Vorantel::
  DESTINATION ${VO_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/VorantelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VorantelConfig.cmake
  INSTALL_DESTINATION ${VO_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VorantelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VorantelConfig.cmake
  ${CMAKE_BINARY_DIR}/VorantelConfigVersion.cmake
  DESTINATION ${VO_CMAKE_PACKAGE_DIR})
