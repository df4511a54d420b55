#pragma once

// The results a modal showing ends with; a showing that ends with 0 is not one of ours.
enum ModalResult
{
    ModalOk = 1,
    ModalCancel = 2,
    ModalAll = 8
};
