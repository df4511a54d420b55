# The class editor model, headless, through the scripted person.
skillwright_test(tst_classeditor SOURCES tst_classeditor.cpp LIBS skillwright_testsupport)
skillwright_test(tst_classeditor_faults SOURCES tst_classeditor_faults.cpp
    LIBS skillwright_testsupport)
