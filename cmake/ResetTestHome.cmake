# cmake -DDIR=<folder> -P ResetTestHome.cmake: empties the tests' home folder
# before a test run, so no suite sees what an earlier run left behind.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
