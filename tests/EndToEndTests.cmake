# Read by ctest after the discovered tests of tinkerfell_e2e. The suites listed here drive
# Debian's chromium through chromium-driver and read QR codes with zbarimg: packages a player
# never needs, which the full tier installs (scripts/test --full). They are labelled "browser"
# and run there; every other suite is an "e2e" test. Both kinds run one at a time on the
# shared X display.
set(TF_BROWSER_SUITES PhoneBrowser)

list(JOIN TF_BROWSER_SUITES "|" browser_suites)
foreach(test IN LISTS tinkerfell_e2e_TESTS)
    if(test MATCHES "^(${browser_suites})\\.")
        set_tests_properties("${test}" PROPERTIES LABELS "browser")
    else()
        set_tests_properties("${test}" PROPERTIES LABELS "e2e")
    endif()
endforeach()
