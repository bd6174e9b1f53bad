# The product's identity besides the project's name (its key) and version, and the header that
# carries it to the code (TAVO_PRODUCT_NAME, TAVO_PRODUCT_VERSION...): target TavoIdentity.
# Included after project().
set(TAVO_PRODUCT_NAME "Tavo LX")
set(TAVO_MAKER_NAME "Ombrelune")
set(TAVO_MAKER_DOMAIN "com.ombrelune")
set(TAVO_MAKER_WEB_ADDRESS "https://www.ombrelune.com")

configure_file(${CMAKE_CURRENT_LIST_DIR}/TavoIdentity.h.in ${CMAKE_BINARY_DIR}/generated/TavoIdentity.h @ONLY)
add_library(TavoIdentity INTERFACE)
target_include_directories(TavoIdentity INTERFACE ${CMAKE_BINARY_DIR}/generated)
